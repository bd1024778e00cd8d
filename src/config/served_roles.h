#pragma once

#include "config/settings.h"
#include "db/connection.h"
#include "model/staff_role.h"

/// A role map that the back office manages: taking it in, and handing the roles back to the venue.
///
/// Nothing here writes. Each step answers the settings entries for the engine to write, unguarded.
namespace tessaron::config {

struct ServedRoleMap {
  SettingEntries entries;
  ServedOutcome outcome;
};

/// Takes in what a pull brought; none means that the back office does not manage roles.
///
/// What a newer back office might rightly send is noted, never refused, because the till must keep trading.
/// Two roles with one id or one label refuse the whole map: half a map is worse than yesterday's.
Result<ServedRoleMap> resolve_served_role_map(db::Connection& db,
                                              const std::optional<std::vector<ServedRole>>& served);

/// Makes the served map the venue's own. No entries when the map is not managed.
Result<SettingEntries> adopt_served_role_map(db::Connection& db);

/// Puts back the map that the first served one superseded; none when no copy was kept.
Result<std::optional<SettingEntries>> restore_preserved_role_map(db::Connection& db);

Result<RolesOwnership> roles_ownership(db::Connection& db);

}  // namespace tessaron::config
