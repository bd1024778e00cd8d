#include "queries/event_log.h"

#include "app/command.h"
#include "engine/engine.h"
#include "projection/read_model.h"
#include "queries/business_date.h"

namespace tessaron::app {
namespace {

constexpr i64 events_per_page = 500;

Result<std::string> get_business_date(Call& call) {
  return call.read([&](auto& db) { return queries::current_business_date(db, call.clock().now()); });
}
COMMAND(get_business_date, "", "The trading day that an event would be filed under now.");

Result<std::vector<Event>> list_events(Call& call, i64 after_seq) {
  return call.on_master([&](engine::Engine& engine) {
    return queries::log_events_after(engine.lock().db(), engine.epoch(), after_seq, events_per_page);
  });
}
COMMAND(list_events, "afterSeq",
        "Up to 500 events of the current epoch that follow `afterSeq`. Master only.");

Result<RebuildReport> rebuild_projections(Call& call) {
  const auto lease = call.runtime().lease();
  auto* role = TRY(lease.require_role());
  RebuildReport report;
  const auto rebuilt = role->with_database([&](db::Connection& db) -> Result<> {
    report = TRY(projection::rebuild_read_model(db));
    return {};
  });
  if (!rebuilt) return failed("rebuild failed: db: {}", rebuilt.error().message);
  return report;
}
COMMAND(rebuild_projections, "",
        "Replays the event log over emptied read tables. The log itself is untouched.");

}  // namespace
}  // namespace tessaron::app
