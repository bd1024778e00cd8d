/// Sending an order's waiting lines to the kitchen.
#include <algorithm>

#include "base/ids.h"
#include "config/catalog_item.h"
#include "config/stations.h"
#include "engine/approvals.h"
#include "engine/checks.h"
#include "engine/handler.h"
#include "model/ticket.h"

namespace tessaron::engine {
namespace {

struct PendingLine {
  RECORD(PendingLine);
  FIELD(std::string, id);
  FIELD(std::string, catalog_item_id);
  FIELD(std::string, brand);
  FIELD(std::optional<i64>, course);
  FIELD(std::optional<std::string>, prep_area);
};

/// A line without a course goes only when no course is named.
Result<std::vector<PendingLine>> lines_to_send(db::Connection& db, const OrderSendPayload& payload) {
  auto lines = TRY(db.all<PendingLine>(R"sql(
    SELECT id, catalog_item_id, brand, course, prep_area FROM order_items
     WHERE order_id = ?1 AND status = 'pending' ORDER BY created_at, id)sql",
                                       payload.order_id));
  if (!payload.courses) return lines;

  std::erase_if(lines,
                [&](const auto& line) { return std::ranges::count(*payload.courses, line.course) == 0; });
  if (lines.empty()) return invariant("no pending line in those courses");
  return lines;
}

struct Routing {
  std::vector<RoutingRule> rules;
  std::vector<Station> stations;
};

/// An item that has left the menu since it was ordered has no section, but must still be cooked.
Result<std::string> station_of(db::Connection& db, const Routing& routing, const PendingLine& line) {
  if (line.prep_area) return *line.prep_area;

  const auto item = TRY(config::load_catalog_item(db, line.brand, line.catalog_item_id)).item;
  return config::route_item_to_station(routing.rules, routing.stations, line.catalog_item_id,
                                       item ? item->section_id : "", line.brand);
}

/// The ticket of a station and course. The first line to ask opens it.
TicketFiredPayload& ticket_for(std::vector<TicketFiredPayload>& tickets, const std::string& station,
                               std::optional<i64> course) {
  for (auto& ticket : tickets) {
    if (ticket.station == station && ticket.course == course) return ticket;
  }
  return tickets.emplace_back(
      TicketFiredPayload{.ticket_id = new_id(), .station = station, .course = course});
}

Result<Drafts> send_courses(const Context& context, const Command& command) {
  TRY(require_permission(context, Permission::OrderWrite));
  const auto payload = TRY(decode<OrderSendPayload>(command));
  TRY(require_open_order(context.db, payload.order_id));
  const auto lines = TRY(lines_to_send(context.db, payload));

  Routing routing;
  routing.rules = TRY(config::routing_rules_config(context.db));
  routing.stations = TRY(config::stations_config(context.db));
  std::vector<TicketFiredPayload> tickets;
  for (const auto& line : lines) {
    const auto station = TRY(station_of(context.db, routing, line));
    ticket_for(tickets, station, line.course).order_item_ids.push_back(line.id);
  }

  Drafts events;
  for (auto& ticket : tickets) {
    ticket.fired_by_staff_id = command.staff_id;
    events.push_back(draft(payload.order_id, ticket));
  }
  return events;
}

}  // namespace

Routes firing_routes() {
  return {route<OrderSendPayload>(send_courses)};
}

}  // namespace tessaron::engine
