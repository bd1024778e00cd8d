#pragma once

#include "config/venue_settings.h"
#include "model/permission.h"
#include "model/staff_role.h"

/// May this actor do this? The only resolver of grants, for handlers and screens alike.
///
/// Its inputs, the staff table and the role map, are replicated, so a replica answers as its master would.
namespace tessaron::config {

/// The bundle of every role that nothing else speaks for.
inline constexpr std::string_view standard_bundle = "standard";

/// The contents of a shipped bundle, under its written name or its alias.
std::optional<PermissionSet> bundle(std::string_view name);

/// The written name of the shipped bundle that holds exactly these permissions.
std::optional<std::string> bundle_holding(PermissionSet grants);

/// The shipped bundles, as the role editor shows them.
std::vector<BundleGrants> list_bundles();

/// What an id stands for today: itself, or the successors of a retired id. None for an unknown one.
std::optional<PermissionSet> expand_permission(std::string_view id);

/// The permissions of a role's list. An unknown id, which a newer back office may serve, only adds a note.
PermissionSet expand_role_grants(std::string_view role, const std::vector<std::string>& ids,
                                 std::vector<std::string>& notes);

/// Whoever may change a module may see it.
PermissionSet with_implied_reads(PermissionSet grants);

/// The fixed grants of "kds", "kiosk", "system" and "intake-bridge"; none for a person.
std::optional<PermissionSet> device_actor_grants(std::string_view actor_id);

/// A stored role map; none, silently, when there is none or it does not read.
Result<std::optional<PermissionsDoc>> read_role_map(db::Connection& db,
                                                    const Document<PermissionsDoc>& map = settings::role_map);

Result<PermissionSet> role_grants(db::Connection& db, std::string_view role);

/// What a person or a device actor holds. Someone unknown or inactive holds nothing.
Result<PermissionSet> staff_grants(db::Connection& db, std::string_view staff_id);

Result<bool> staff_has_permission(db::Connection& db, std::string_view staff_id, Permission permission);

/// Refuses with FORBIDDEN, naming the permission, unless the actor holds it.
Result<> require_permission(db::Connection& db, std::string_view staff_id, Permission permission);

}  // namespace tessaron::config
