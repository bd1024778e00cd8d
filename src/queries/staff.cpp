/*
 * Reads the staff list and answers who could approve a permission and whether any active person
 * exists.
 */
#include "queries/staff.h"

#include "config/permissions.h"

namespace tessaron::queries {

Result<std::vector<StaffView>> query_staff_list(db::Connection& db) {
  return db.select<StaffView>("FROM staff s ORDER BY name");
}

Result<std::vector<StaffView>> staff_holding_permission(db::Connection& db, Permission permission,
                                                        const std::optional<std::string>& except_staff_id) {
  std::vector<StaffView> holders;
  for (auto& person : TRY(query_staff_list(db))) {
    // Without an `except_staff_id` the comparison is false for everyone, so nobody is left out;
    // with one, that person is skipped even if they hold the permission.
    if (!person.active || !person.has_pin || person.id == except_staff_id) continue;
    // One role that cannot be read must not leave the till without any approver.
    const auto grants = config::role_grants(db, person.role);
    if (grants && grants->contains(permission)) holders.push_back(std::move(person));
  }
  return holders;
}

Result<bool> has_no_active_staff(db::Connection& db) {
  return !TRY(db.exists("SELECT 1 FROM staff WHERE active = 1"));
}

}  // namespace tessaron::queries
