#include "queries/event_search.h"

#include <algorithm>

#include "base/text.h"
#include "db/conditions.h"
#include "json/json.h"
#include "queries/withheld_fields.h"

namespace tessaron::queries {
namespace {

constexpr std::string_view names_sql =
    "LEFT JOIN orders o ON o.id = e.order_id LEFT JOIN staff s ON s.id = e.actor_staff_id";

/// The conditions over `order_events e` left-joined to `orders o` and `staff s`.
db::Conditions filters_of(const EventSearch& search) {
  db::Conditions filters;
  if (search.from) filters.add("e.business_date >= ?", *search.from);
  if (search.to) filters.add("e.business_date <= ?", *search.to);
  if (search.actor_staff_id) filters.add("e.actor_staff_id = ?", *search.actor_staff_id);
  if (const auto text = non_blank(search.text)) {
    // Names of this build's own, and never a "?", which the conditions would take for a parameter.
    static const auto without_contacts = payload_without_sql(json::Contact);
    filters.add(fmt::format(R"((lower({}) LIKE ? OR lower(e.event_id) LIKE ? OR lower(e.command_id) LIKE ?
            OR lower(e.order_id) LIKE ? OR lower(e.device_id) LIKE ? OR lower(e.actor_staff_id) LIKE ?
            OR lower(s.name) LIKE ? OR CAST(o.order_number AS TEXT) LIKE ?))",
                            search.withhold_contacts ? without_contacts : "e.payload"),
                "%" + to_lower(*text) + "%");
  }
  return filters;
}

/// To follow FROM. Only a search by text pays for looking up each event's order and actor.
std::string matching_events_sql(const EventSearch& search, const db::Conditions& filters) {
  return fmt::format("order_events e {} WHERE {}", non_blank(search.text) ? names_sql : "", filters.sql());
}

}  // namespace

Result<EventSearchResult> search_event_log(db::Connection& db, const EventSearch& search,
                                           std::span<const std::string> types, i64 limit) {
  auto filters = filters_of(search);
  if (!types.empty()) {
    filters.add("e.type IN (SELECT value FROM json_each(?))",
                json::to_text(std::vector(types.begin(), types.end())));
  }
  // One row more than was asked for tells whether there are more.
  const auto kept = std::max<i64>(limit, 0);
  const auto cap = filters.bind(kept + 1);

  // Only keys are sorted; payloads and names are read for the few that remain.
  const auto clauses = fmt::format(R"sql(
      FROM (SELECT e.rowid AS id FROM {} ORDER BY e.epoch DESC, e.seq DESC LIMIT ?{}) newest
     CROSS JOIN order_events e ON e.rowid = newest.id {}
     ORDER BY e.epoch DESC, e.seq DESC)sql",
                                   matching_events_sql(search, filters), cap, names_sql);
  auto rows = TRY(db.select<EventLogRow>(clauses, filters.values));
  const bool truncated = std::ssize(rows) > kept;
  if (truncated) rows.pop_back();
  if (search.withhold_contacts) {
    for (auto& row : rows) row.payload = payload_without(row.event_type, row.payload, json::Contact);
  }
  return EventSearchResult{std::move(rows), truncated};
}

Result<std::vector<EventTypeCount>> count_event_types(db::Connection& db, const EventSearch& search) {
  const auto filters = filters_of(search);
  // Counting date by date follows the index, where counting by type alone would sort every event.
  const auto sql = fmt::format(R"sql(
    SELECT type AS event_type, SUM(events) AS count
      FROM (SELECT e.type, COUNT(*) AS events FROM {} GROUP BY e.business_date, e.type)
     GROUP BY type ORDER BY count DESC, type)sql",
                               matching_events_sql(search, filters));
  return db.all<EventTypeCount>(sql, filters.values);
}

}  // namespace tessaron::queries
