#include "config/settings.h"

#include "json/json.h"

namespace tessaron::config {

Result<std::optional<std::string>> venue_config_value(db::Connection& db, std::string_view key) {
  return db.maybe<std::string>("SELECT value FROM venue_config WHERE key = ?1", key);
}

std::optional<std::string> venue_config_text(db::Connection& db, std::string_view key) {
  return venue_config_value(db, key).value_or(std::nullopt);
}

json::Value venue_config_json(db::Connection& db, std::string_view key) {
  const auto text = venue_config_text(db, key);
  return text ? json::parse(*text).value_or(nullptr) : nullptr;
}

KeyClass config_key_class(std::string_view key) {
  if (key == "permissions" || key.starts_with("permissions.") || key == "kiosk.maintenanceCode") {
    return KeyClass::Sealed;
  }
  if (key.starts_with("approvals.") || key.starts_with("security.")) return KeyClass::ManagerOnly;
  return KeyClass::Open;
}

}  // namespace tessaron::config
