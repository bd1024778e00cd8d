/*
 * Works out which permissions an actor holds and refuses what it lacks. require_permission asks
 * staff_has_permission, which asks staff_grants: a device actor gets a fixed set, a person the
 * grants of the role in the staff table. role_grants then resolves that role through the stored
 * role map or, when there is none, derives its grants from the manager and camera settings. Both
 * ways rest on the bundles declared at the top.
 */
#include "config/permissions.h"

#include <algorithm>

#include "base/log.h"
#include "config/venue_settings.h"
#include "model/device_role.h"

namespace tessaron::config {
namespace {

using enum Permission;

/// A role that names a bundle follows the product: whatever is added here, every such role gains.
constexpr struct {
  std::string_view name;
  std::string_view alias;
  PermissionSet grants;
} shipped_bundles[] = {
    {standard_bundle, "service", {OrderWrite, RegisterClose, CashMove, CamerasRead, TerminalWrite}},
    {"full", "manager", PermissionSet::all()},
};

// Taken by position, so the standard bundle must stay first in the table.
constexpr PermissionSet standard_grants = shipped_bundles[0].grants;

/// Stored role maps may hold these for ever. None is widened beyond what it covered when it was written.
constexpr std::pair<std::string_view, PermissionSet> retired_ids[] = {
    {"reports.view", {ReportsRead}},
    {"cameras.view", {CamerasRead}},
    {"settings.device", {TerminalWrite}},
    {"staff.manage", {StaffWrite}},
    {"permissions.manage", {RolesWrite}},
    {"device.manage", {DevicesWrite}},
    {"settings.venue", {VenueWrite, CatalogWrite, HardwareWrite, SalesWrite}},
    {"settings.connections", {BackofficeWrite, IntakeWrite, FiscalWrite, CamerasWrite}},
    {"data.destructive", {DataReset, DataExport}},
};

// with_implied_reads goes through these rows once, which is enough because no permission on the
// right also stands on the left. A pair that chained onto another would make the order of rows
// matter.
constexpr std::pair<Permission, Permission> implied_reads[] = {
    {VenueWrite, VenueRead},         {HardwareWrite, HardwareRead},         {SalesWrite, SalesRead},
    {FiscalWrite, FiscalRead},       {BackofficeWrite, BackofficeRead},     {IntakeWrite, IntakeRead},
    {CamerasWrite, CamerasRead},     {DevicesWrite, DevicesRead},           {StaffWrite, StaffRead},
    {InventoryWrite, InventoryRead}, {PurchasingWrite, PurchasingRead},     {CostingWrite, CatalogCost},
    {CustomersWrite, CustomersRead}, {ReservationsWrite, ReservationsRead},
};

PermissionSet bundle_or_standard(std::string_view name, std::string_view named_by) {
  if (const auto grants = bundle(name)) return *grants;
  log::warn("permissions: {} names unknown bundle {}; falling back to {}", named_by, name, standard_bundle);
  return standard_grants;
}

// Tries the role's own entry, then the map's default bundle, then the standard one. Within an
// entry a named bundle wins and the grant list is not looked at. A role missing from the map thus
// still gets a bundle, whereas one listed with no grants holds nothing.
PermissionSet mapped_grants(const PermissionsDoc& map, std::string_view role) {
  const auto entry = map.roles.find(role);
  if (entry == map.roles.end()) {
    return map.default_bundle ? bundle_or_standard(*map.default_bundle, "default") : standard_grants;
  }
  const RoleGrantDetail detail = entry->second.detail();
  if (detail.bundle) return bundle_or_standard(*detail.bundle, fmt::format("role {}", role));

  std::vector<std::string> notes;
  const PermissionSet grants = expand_role_grants(role, detail.grants, notes);
  for (const auto& note : notes) log::warn("{}", note);
  return grants;
}

bool is_among(const std::vector<std::string>& roles, std::string_view role) {
  return std::ranges::find(roles, role) != roles.end();
}

/// Without a role map, managers hold everything. So does nearly everyone while the venue has no manager,
/// or nobody could appoint one.
Result<bool> counts_as_manager(db::Connection& db, std::string_view role) {
  const std::vector<std::string> usual_managers{"owner", "gm", "manager"};
  const auto named = TRY(read_shared(db, settings::manager_roles));
  const auto& managers = named ? *named : usual_managers;
  if (is_among(managers, role)) return true;
  // The role "staff" gains nothing from a venue without a manager, but other roles do: if only
  // waiters are active, "waiter" reaches the query below and holds everything, until someone
  // active has a manager role.
  if (role == "staff") return false;
  return !TRY(db.exists("SELECT 1 FROM staff WHERE active = 1 AND role IN (SELECT value FROM json_each(?1))",
                        json::to_text(managers)));
}

Result<PermissionSet> derived_grants(db::Connection& db, std::string_view role) {
  const PermissionSet grants = TRY(counts_as_manager(db, role)) ? PermissionSet::all() : standard_grants;
  const auto viewers = TRY(read_shared(db, settings::camera_view_roles));
  // An unset or empty list hides the cameras from nobody. A list that names roles binds managers
  // too: with only "owner" on it, "gm" holds everything except CamerasRead.
  const bool sees_cameras = !viewers || viewers->empty() || is_among(*viewers, role);
  return sees_cameras ? grants : grants.without({CamerasRead});
}

}  // namespace

std::optional<PermissionSet> bundle(std::string_view name) {
  for (const auto& shipped : shipped_bundles) {
    if (name == shipped.name || name == shipped.alias) return shipped.grants;
  }
  return std::nullopt;
}

// Compares with the sets as the table holds them, before implied reads are added; one permission
// more or less gives none.
std::optional<std::string> bundle_holding(PermissionSet grants) {
  for (const auto& shipped : shipped_bundles) {
    if (grants == shipped.grants) return std::string(shipped.name);
  }
  return std::nullopt;
}

std::vector<BundleGrants> list_bundles() {
  std::vector<BundleGrants> bundles;
  for (const auto& shipped : shipped_bundles) {
    bundles.push_back({std::string(shipped.name), with_implied_reads(shipped.grants).list()});
  }
  return bundles;
}

std::optional<PermissionSet> expand_permission(std::string_view id) {
  if (const auto current = json::from_wire_name<Permission>(id)) return PermissionSet{*current};
  for (const auto& [retired, successors] : retired_ids) {
    if (id == retired) return successors;
  }
  return std::nullopt;
}

PermissionSet expand_role_grants(std::string_view role, const std::vector<std::string>& ids,
                                 std::vector<std::string>& notes) {
  PermissionSet grants;
  for (const auto& id : ids) {
    if (const auto expanded = expand_permission(id)) {
      grants.add(*expanded);
    } else {
      notes.push_back(fmt::format("permissions: role {} grants unknown permission {}; ignored", role, id));
    }
  }
  return grants;
}

// The retired "settings.venue", for example, expands to four writes and gains VenueRead,
// HardwareRead and SalesRead here; CatalogWrite has no pair and adds nothing.
PermissionSet with_implied_reads(PermissionSet grants) {
  for (const auto& [write, read] : implied_reads) {
    if (grants.contains(write)) grants.add(read);
  }
  return grants;
}

std::optional<PermissionSet> device_actor_grants(std::string_view actor_id) {
  const auto actor = device_actor(actor_id);
  if (!actor) return std::nullopt;
  // Each case returns and the end is marked unreachable, so a new DeviceActor needs its own case:
  // running past the switch is undefined behaviour.
  switch (*actor) {
    case DeviceActor::Kitchen:
    case DeviceActor::Intake: return PermissionSet{OrderWrite};
    case DeviceActor::Kiosk: return PermissionSet{OrderWrite, OrderVoid};
    case DeviceActor::System: return PermissionSet::all();
  }
  std::unreachable();
}

// A text that does not read counts as no map, but a failed query still comes back as an error.
Result<std::optional<PermissionsDoc>> read_role_map(db::Connection& db, const Document<PermissionsDoc>& map) {
  const auto text = TRY(stored_text(db, map)).value_or("");
  return json::from_text<std::optional<PermissionsDoc>>(text).value_or(std::nullopt);
}

Result<PermissionSet> role_grants(db::Connection& db, std::string_view role) {
  const auto map = TRY(read_shared(db, settings::role_map));
  if (!map) return derived_grants(db, role);
  // Added last, so that bundles, the default and listed grants all gain them. Derived grants must
  // skip this step: a manager kept from the cameras still holds CamerasWrite, which would bring
  // CamerasRead back.
  return with_implied_reads(mapped_grants(*map, role));
}

Result<PermissionSet> staff_grants(db::Connection& db, std::string_view staff_id) {
  if (const auto fixed = device_actor_grants(staff_id)) return *fixed;
  // Asked by nearly every command, and the staff change seldom.
  const auto role =
      TRY(db.remembered_text("staff", "SELECT role FROM staff WHERE id = ?1 AND active", staff_id));
  // Ends here because role_grants would give even a role it does not know a bundle, and someone
  // without an active staff row must hold nothing.
  if (!role) return PermissionSet();
  return role_grants(db, *role);
}

Result<bool> staff_has_permission(db::Connection& db, std::string_view staff_id, Permission permission) {
  return TRY(staff_grants(db, staff_id)).contains(permission);
}

Result<> require_permission(db::Connection& db, std::string_view staff_id, Permission permission) {
  if (TRY(staff_has_permission(db, staff_id, permission))) return {};
  return with_permission(forbidden("this account may not {}", permission_id(permission)),
                         permission_id(permission));
}

}  // namespace tessaron::config
