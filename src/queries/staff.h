#pragma once

#include "db/connection.h"
#include "model/permission.h"
#include "model/staff.h"

namespace tessaron::queries {

/// Everyone, active or not, by name.
Result<std::vector<StaffView>> query_staff_list(db::Connection& db);

/// Who could approve something that needs this permission: active, holding it, and with a PIN.
Result<std::vector<StaffView>> staff_holding_permission(db::Connection& db, Permission permission,
                                                        const std::optional<std::string>& except_staff_id);

/// Whether nobody could sign in at all.
Result<bool> has_no_active_staff(db::Connection& db);

}  // namespace tessaron::queries
