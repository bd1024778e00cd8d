#include "config/settings.h"

#include <fmt/core.h>

#include "base/text.h"
#include "json/json.h"

namespace tessaron::config {

Result<std::optional<std::string>> venue_config_value(db::Connection& db, std::string_view key) {
  return db.maybe<std::string>("SELECT value FROM venue_config WHERE key = ?1", key);
}

Result<json::Value> json_setting(db::Connection& db, std::string_view key) {
  const auto text = TRY(venue_config_value(db, key));
  return text ? json::parse(*text).value_or(nullptr) : nullptr;
}

std::optional<std::string> venue_config_text(db::Connection& db, std::string_view key) {
  return venue_config_value(db, key).value_or(std::nullopt);
}

json::Value venue_config_json(db::Connection& db, std::string_view key) {
  return json_setting(db, key).value_or(nullptr);
}

std::string catalog_unreadable_message(std::string_view brand, std::string_view error) {
  return fmt::format("this venue's catalog for {} could not be read: {}", brand, error);
}

Result<std::optional<std::vector<std::string>>> text_list_setting(db::Connection& db, std::string_view key) {
  const auto text = TRY(venue_config_value(db, key));
  if (!text) return std::nullopt;
  return json::from_text<std::optional<std::vector<std::string>>>(*text).value_or(std::nullopt);
}

Result<std::optional<std::string>> trimmed_setting(db::Connection& db, std::string_view key) {
  return non_blank(TRY(venue_config_value(db, key)));
}

Result<bool> switch_setting(db::Connection& db, std::string_view key, bool when_unset) {
  const auto text = TRY(venue_config_value(db, key));
  return text ? trim(*text) == "true" : when_unset;
}

Result<bool> module_enabled(db::Connection& db, std::string_view key) {
  return TRY(venue_config_value(db, key)) == "true";
}

Result<std::optional<i64>> integer_setting(db::Connection& db, std::string_view key, i64 least, i64 most) {
  const auto number = parse_trimmed_integer(TRY(venue_config_value(db, key)).value_or(""));
  if (!number || *number < least || *number > most) return std::nullopt;
  return number;
}

KeyClass config_key_class(std::string_view key) {
  if (key == "permissions" || key.starts_with("permissions.") || key == "kiosk.maintenanceCode") {
    return KeyClass::Sealed;
  }
  if (key.starts_with("approvals.") || key.starts_with("security.")) return KeyClass::ManagerOnly;
  return KeyClass::Open;
}

}  // namespace tessaron::config
