#include "config/settings.h"

namespace tessaron::config {

Result<std::optional<std::string>> venue_config_value(db::Connection& db, std::string_view key) {
  return db.maybe<std::string>("SELECT value FROM venue_config WHERE key = ?1", key);
}

KeyClass config_key_class(std::string_view key) {
  if (key == "permissions" || key.starts_with("permissions.") || key == "kiosk.maintenanceCode") {
    return KeyClass::Sealed;
  }
  if (key.starts_with("approvals.") || key.starts_with("security.")) return KeyClass::ManagerOnly;
  return KeyClass::Open;
}

}  // namespace tessaron::config
