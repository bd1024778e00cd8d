#pragma once

#include "model/staff_role.h"

/// The written form of the role map, whether the venue's editor or the back office states it.
namespace tessaron::config {

/// One role's entry: its bundle if it names one, otherwise its list.
json::Value role_map_entry(const RoleGrants& role);

/// The whole document. It has `locked_labels` exactly when the back office manages it.
std::string role_map_text(std::string_view default_bundle, json::Object roles,
                          const std::optional<std::vector<std::string>>& locked_labels);

}  // namespace tessaron::config
