/*
 * Builds the role map's JSON: entries made one by one by `role_map_entry` are collected by the
 * caller and wrapped by `role_map_text`.
 */
#include "config/role_map.h"

#include "json/json.h"

namespace tessaron::config {

json::Value role_map_entry(const RoleGrants& role) {
  // A bundle without a label is written as a bare string; a label needs an object around it.
  if (role.bundle && !role.label) return *role.bundle;

  json::Value entry;
  if (role.bundle) {
    entry.set("bundle", *role.bundle);
  } else {
    entry.set("grants", json::to_value(role.grants));
  }
  if (role.label) entry.set("label", *role.label);
  return entry;
}

std::string role_map_text(std::string_view default_bundle, json::Object roles,
                          const std::optional<std::vector<std::string>>& locked_labels) {
  json::Value document = json::Object{{"default", default_bundle}, {"roles", std::move(roles)}, {"v", 1}};
  // An empty list still marks the map as managed.
  if (locked_labels) {
    document.set("managed", true);
    document.set("lockedLabels", json::to_value(*locked_labels));
  }
  return document.dump();
}

}  // namespace tessaron::config
