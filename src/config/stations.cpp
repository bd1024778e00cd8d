/*
 * Reads stations and routing rules and picks a line's station in one pass over the rules.
 */
#include "config/stations.h"

#include "config/venue_settings.h"

namespace tessaron::config {
namespace {

// Ordered weakest to strongest; the routing loop compares the values.
enum class Claim { None, Brand, Section, Item };

Claim claim_of(const RoutingMatch& match, std::string_view item_id, std::string_view section_id,
               std::string_view brand) {
  // The most specific field set decides alone: a rule with an item and a section never tries the
  // section.
  if (match.catalog_item_id) return match.catalog_item_id == item_id ? Claim::Item : Claim::None;
  if (match.section_id) return match.section_id == section_id ? Claim::Section : Claim::None;
  return match.brand == brand ? Claim::Brand : Claim::None;
}

}  // namespace

Result<std::vector<Station>> stations_config(db::Connection& db) {
  return read(db, settings::stations);
}

Result<std::vector<RoutingRule>> routing_rules_config(db::Connection& db) {
  return read(db, settings::routing);
}

std::string route_item_to_station(const std::vector<RoutingRule>& rules, const std::vector<Station>& stations,
                                  std::string_view catalog_item_id, std::string_view section_id,
                                  std::string_view brand) {
  std::string station_id = stations.empty() ? "kitchen" : stations.front().id;
  Claim strongest = Claim::None;
  for (const auto& rule : rules) {
    const Claim claim = claim_of(rule.match, catalog_item_id, section_id, brand);
    // Equal strength passes, so rules section, item, section leave the item rule's station, while
    // two section rules leave the second.
    if (claim == Claim::None || claim < strongest) continue;
    strongest = claim;
    station_id = rule.station_id;
  }
  return station_id;
}

}  // namespace tessaron::config
