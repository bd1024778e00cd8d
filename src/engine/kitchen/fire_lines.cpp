#include "engine/kitchen/fire_lines.h"

#include "base/ids.h"
#include "config/catalog_item.h"
#include "config/stations.h"
#include "model/kitchen.h"

namespace tessaron::engine {
namespace {

struct Routing {
  std::vector<RoutingRule> rules;
  std::vector<Station> stations;
};

/// An item that has left the menu since it was ordered has no section, but must still be cooked.
Result<std::string> station_of(db::Connection& db, const Routing& routing, const LineToFire& line) {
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

}  // namespace

Result<Drafts> fire_lines(const Context& context, const std::string& order_id,
                          const std::vector<LineToFire>& lines) {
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
    ticket.fired_by_staff_id = context.staff_id;
    events.push_back(draft(order_id, ticket));
  }
  return events;
}

}  // namespace tessaron::engine
