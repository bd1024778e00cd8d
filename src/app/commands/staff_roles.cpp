/*
 * Answers who may do what, and changes the role map behind those answers. Reads work out grants,
 * roles and ownership from the database, while the shipped bundles need no database at all.
 * Changes run on the master, either as an edit by a staff member or as a map brought by the back
 * office, which can be adopted or undone.
 */
#include "config/staff_roles.h"

#include "app/command.h"
#include "config/permissions.h"
#include "config/served_roles.h"
#include "engine/admin/staff_roles.h"

namespace tessaron::app {
namespace {

using engine::Events;

Result<std::vector<Permission>> get_permissions(Call& call, const std::string& staff_id) {
  // The grants are worked out anew on each call, so a change to the role map shows in the next
  // answer.
  const auto grants = TRY(call.read([&](auto& db) { return config::staff_grants(db, staff_id); }));
  return grants.list();
}
COMMAND(get_permissions, "staffId",
        "What one person may do. Screens ask this and keep no copy of the rules.");

READ_COMMAND(Ordered, get_roles, config::list_roles,
             "Every role that someone active carries or the stored map names.");

// Touches neither the database nor the runtime, so it returns a plain list and has no error to
// report.
std::vector<BundleGrants> get_bundles(Call&) {
  return config::list_bundles();
}
COMMAND(get_bundles, "", "What each shipped bundle of permissions holds.");

READ_COMMAND(Ordered, get_roles_default, config::stored_default_bundle,
             "The bundle of roles that the map does not name, for a save to pass back.");

READ_COMMAND(Ordered, get_roles_ownership, config::roles_ownership,
             "Whether the back office or the venue owns the role map.");

// The actor comes last here but directly after `master` in the engine call. `default_bundle` and
// `actor_id` are both strings, so swapping them would compile. There is no gate in this handler;
// the engine gets the actor together with the new map.
Result<Events> set_roles(Call& call, const std::vector<RoleGrants>& entries,
                         const std::string& default_bundle, const std::string& actor_id) {
  return call.on_master(
      [&](auto& master) { return engine::set_role_map(master, actor_id, entries, default_bundle); });
}
COMMAND(set_roles, "entries, defaultBundle, actorStaffId",
        "Replaces the role map. Nobody can grant what they do not hold, or lock the venue out. Master only.");

// Null and an empty list are different messages: null says that the pull brought no map, an empty
// list is a map without roles. The optional is handed on untouched to keep them apart.
Result<ServedOutcome> set_served_roles(Call& call, const std::optional<std::vector<ServedRole>>& roles) {
  return call.on_master([&](auto& master) { return engine::set_served_role_map(master, roles); });
}
COMMAND(set_served_roles, "roles",
        "Stores the role map that a pull brought; null when it brought none. Master only.");

MASTER_COMMAND(Ordered, adopt_served_roles, engine::adopt_served_role_map,
               "Keeps the back office's role map as the venue's own. Master only.");
MASTER_COMMAND(Ordered, restore_preserved_roles, engine::restore_preserved_role_map,
               "Puts the venue's own role map back; false when none was kept. Master only.");

}  // namespace
}  // namespace tessaron::app
