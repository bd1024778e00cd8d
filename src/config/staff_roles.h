#pragma once

#include "db/connection.h"
#include "model/staff_role.h"

/// The native side of the role editor. Nothing here writes: the engine stores the document.
///
/// Two rules are kept here, where no screen can skip them: nobody grants what they do not hold, and a venue
/// cannot lock itself out of managing its roles and staff.
namespace tessaron::config {

/// Every role that someone active carries or the stored map names, by id.
Result<std::vector<RoleGrants>> list_roles(db::Connection& db);

/// The bundle of unnamed roles, as written, for a save to pass back unchanged.
Result<std::string> stored_default_bundle(db::Connection& db);

/// Refuses a role map that this actor may not save.
Result<> check_save(db::Connection& db, std::string_view actor_id, const std::vector<RoleGrants>& entries,
                    std::string_view default_bundle);

/// The text to store under `settings::role_map`. A map that the back office manages stays managed.
Result<std::string> build_role_map_document(db::Connection& db, const std::vector<RoleGrants>& entries,
                                            std::string_view default_bundle);

/// Refuses when `whom` would gain a permission that the actor does not hold.
Result<> check_actor_can_grant(db::Connection& db, std::string_view actor_id, std::string_view whom,
                               PermissionSet before, PermissionSet after);

/// Whether these grants cover both the roles and the staff.
bool holds_management(PermissionSet grants);

/// Whether someone active besides this person holds management.
Result<bool> others_keep_management(db::Connection& db, std::string_view staff_id);

/// The refusal of a change that would leave nobody holding management.
Failure nobody_keeps_management();

}  // namespace tessaron::config
