#pragma once

#include "db/connection.h"
#include "model/station_settings.h"

/// Which preparation station a fired line goes to.
namespace tessaron::config {

Result<std::vector<Station>> stations_config(db::Connection& db);

Result<std::vector<RoutingRule>> routing_rules_config(db::Connection& db);

/// The most specific rule wins (item over section over brand), and the later of two equals.
/// A line that no rule claims goes to the first station, or to "kitchen" when there is none.
std::string route_item_to_station(const std::vector<RoutingRule>& rules, const std::vector<Station>& stations,
                                  std::string_view catalog_item_id, std::string_view section_id,
                                  std::string_view brand);

}  // namespace tessaron::config
