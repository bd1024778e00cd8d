#include "queries/event_search.h"

#include <algorithm>

#include "base/text.h"
#include "json/json.h"

namespace tessaron::queries {
namespace {

constexpr std::string_view names_sql =
    "LEFT JOIN orders o ON o.id = e.order_id LEFT JOIN staff s ON s.id = e.actor_staff_id";

/// Conditions to be joined with AND, over `order_events e` left-joined to `orders o` and `staff s`.
struct EventLogFilters {
  std::vector<std::string> conditions;
  db::Values parameters;
};

EventLogFilters filters_of(const EventSearch& search) {
  EventLogFilters filters;
  const auto add = [&](std::string_view condition, const std::string& value) {
    filters.parameters.emplace_back(value);
    filters.conditions.push_back(replace_all(condition, "?", fmt::format("?{}", filters.parameters.size())));
  };

  if (search.from) add("e.business_date >= ?", *search.from);
  if (search.to) add("e.business_date <= ?", *search.to);
  if (search.actor_staff_id) add("e.actor_staff_id = ?", *search.actor_staff_id);
  if (const auto text = non_blank(search.text)) {
    add(R"((lower(e.payload) LIKE ? OR lower(e.event_id) LIKE ? OR lower(e.command_id) LIKE ?
            OR lower(e.order_id) LIKE ? OR lower(e.device_id) LIKE ? OR lower(e.actor_staff_id) LIKE ?
            OR lower(s.name) LIKE ? OR CAST(o.order_number AS TEXT) LIKE ?))",
        "%" + to_lower(*text) + "%");
  }
  return filters;
}

/// To follow FROM. Only a search by text pays for looking up each event's order and actor.
std::string matching_events_sql(const EventSearch& search, const EventLogFilters& filters) {
  return fmt::format("order_events e {} WHERE {}", non_blank(search.text) ? names_sql : "",
                     filters.conditions.empty() ? "TRUE" : join(filters.conditions, " AND "));
}

}  // namespace

Result<EventSearchResult> search_event_log(db::Connection& db, const EventSearch& search,
                                           std::span<const std::string> types, i64 limit) {
  auto filters = filters_of(search);
  const auto bind = [&](db::Value value) {
    filters.parameters.push_back(std::move(value));
    return filters.parameters.size();
  };
  if (!types.empty()) {
    const auto list = bind(json::to_text(std::vector(types.begin(), types.end())));
    filters.conditions.push_back(fmt::format("e.type IN (SELECT value FROM json_each(?{}))", list));
  }
  // One row more than was asked for tells whether there are more.
  const auto kept = std::max<i64>(limit, 0);
  const auto cap = bind(kept + 1);

  // Only keys are sorted; payloads and names are read for the few that remain.
  const auto clauses = fmt::format(R"sql(
      FROM (SELECT e.rowid AS id FROM {} ORDER BY e.epoch DESC, e.seq DESC LIMIT ?{}) newest
     CROSS JOIN order_events e ON e.rowid = newest.id {}
     ORDER BY e.epoch DESC, e.seq DESC)sql",
                                   matching_events_sql(search, filters), cap, names_sql);
  auto rows = TRY(db.select<EventLogRow>(clauses, filters.parameters));
  const bool truncated = std::ssize(rows) > kept;
  if (truncated) rows.pop_back();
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
  return db.all<EventTypeCount>(sql, filters.parameters);
}

}  // namespace tessaron::queries
