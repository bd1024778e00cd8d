/*
 * Reads the event log for the front end and rebuilds the tables derived from it. `list_events`
 * pages through the current epoch on the master, while `event_log` and `event_type_counts` search
 * the local database. Both searches pass through `search_for`, which decides from the reader's
 * permissions whether contact details are withheld. `rebuild_projections` is the one command here
 * that writes.
 */
#include "projection/event_log.h"

#include "app/command.h"
#include "config/permissions.h"
#include "engine/core/engine.h"
#include "projection/read_model.h"
#include "queries/business_date.h"
#include "queries/event_search.h"

namespace tessaron::app {
namespace {

// The command's description states this number as well, so the two must change together. A caller
// pages on by passing the last `seq` it received as the next `afterSeq`.
constexpr i64 events_per_page = 500;
// Applies to `event_log` alone. `event_type_counts` passes no limit, so its counts may add up to
// more than 1000.
constexpr i64 event_log_limit = 1000;

using Filter = std::optional<std::string>;

Result<std::string> get_business_date(Call& call) {
  return call.read([&](auto& db) { return queries::current_business_date(db, call.clock().now()); });
}
COMMAND(get_business_date, "", "The trading day that an event would be filed under now.");

Result<std::vector<Event>> list_events(Call& call, i64 after_seq) {
  return call.on_master([&](engine::Engine& engine) {
    return engine.readers().read([&](db::Connection& db) {
      return projection::log_events_after(db, engine.epoch(), after_seq, events_per_page);
    });
  });
}
COMMAND(list_events, "afterSeq",
        "Up to 500 events of the current epoch that follow `afterSeq`. Master only.");

/// The search as `reader` may see it: a customer's contact details, ID number and birth date only for
/// someone who may read the customers, and for nobody when nobody is named.
Result<queries::EventSearch> search_for(db::Connection& db, queries::EventSearch search,
                                        const Filter& reader) {
  // With no reader the first test is already true and no grants are looked up. A named reader with
  // `CustomersRead` gives false, one without it gives true. If the lookup fails, the whole search
  // fails and nothing is shown.
  search.withhold_contacts =
      !reader || !TRY(config::staff_grants(db, *reader)).contains(Permission::CustomersRead);
  return search;
}

Result<EventSearchResult> event_log(Call& call, const Filter& from, const Filter& to,
                                    const std::vector<std::string>& types, const Filter& actor_staff_id,
                                    const Filter& query, const Filter& reader_staff_id) {
  return call.read([&](db::Connection& db) -> Result<EventSearchResult> {
    // The search is filled by position from four values of one type, so two of them swapped would
    // still compile. Keep the order the same as in `event_type_counts`.
    const auto search = TRY(search_for(db, {from, to, actor_staff_id, query}, reader_staff_id));
    return queries::search_event_log(db, search, types, event_log_limit);
  });
}
SLOW_COMMAND(event_log, "from, to, types, actorStaffId, query, readerStaffId",
             "The newest 1000 events that match, as the reader may see them. No dates mean all time, and no "
             "types every type.");

// Takes no list of types, unlike `event_log`, so the counts cover every type that the other
// filters let through.
Result<std::vector<EventTypeCount>> event_type_counts(Call& call, const Filter& from, const Filter& to,
                                                      const Filter& actor_staff_id, const Filter& query,
                                                      const Filter& reader_staff_id) {
  return call.read([&](db::Connection& db) -> Result<std::vector<EventTypeCount>> {
    return queries::count_event_types(
        db, TRY(search_for(db, {from, to, actor_staff_id, query}, reader_staff_id)));
  });
}
SLOW_COMMAND(event_type_counts, "from, to, actorStaffId, query, readerStaffId",
             "How many events of each type `event_log` would find for the reader, the most frequent first.");

Result<RebuildReport> rebuild_projections(Call& call) {
  const auto lease = call.runtime().lease();
  auto* role = TRY(lease.require_role());
  // Declared outside the callback because `with_database` is given a callback that returns no
  // value. It is answered only if the rebuild succeeded.
  RebuildReport report;
  const auto rebuilt = role->with_database([&](db::Connection& db) -> Result<> {
    report = TRY(projection::rebuild_read_model(db));
    return {};
  });
  if (rebuilt) return report;
  // A rejection keeps its own error, so the caller can still recognise it as one. Other failures
  // get a prefix that says which operation broke.
  if (rebuilt.error().is_rejection()) return Failure(rebuilt.error());
  return failed("rebuild failed: db: {}", rebuilt.error().message);
}
COMMAND(rebuild_projections, "",
        "Replays the event log over emptied read tables. The log itself is untouched.");

}  // namespace
}  // namespace tessaron::app
