#pragma once

#include "engine/core/engine.h"
#include "model/staff_role.h"

/// The only ways in which the role map is written. Each checks and writes in one transaction.
namespace tessaron::engine {

/// The role editor's save, which replaces the whole map.
Result<Events> set_role_map(Engine& engine, std::string_view actor_id, const std::vector<RoleGrants>& entries,
                            std::string_view default_bundle);

/// The map that a pull brought; none means that the back office does not manage roles.
Result<ServedOutcome> set_served_role_map(Engine& engine,
                                          const std::optional<std::vector<ServedRole>>& served);

/// Leaves the back office, keeping its map as the venue's own.
Result<Events> adopt_served_role_map(Engine& engine);

/// Leaves the back office, going back to the map that the venue had before. False when none was kept.
Result<bool> restore_preserved_role_map(Engine& engine);

}  // namespace tessaron::engine
