/*
 * Reads stored setting texts and ranks who may write a key.
 */
#include "config/settings.h"

#include <algorithm>

#include "config/venue_settings.h"

namespace tessaron::config {

Result<std::optional<std::string>> venue_config_value(db::Connection& db, std::string_view key) {
  return db.remembered_text("venue_config", "SELECT value FROM venue_config WHERE key = ?1", key);
}

KeyClass config_key_class(std::string_view key) {
  const auto* setting = settings::find(key);
  const auto* family = settings::family_of(key);
  // std::max relies on the enumerators' order: a sealed family outranks an open declaration, and
  // the reverse.
  return std::max(setting ? setting->writers : KeyClass::Open, family ? family->writers : KeyClass::Open);
}

}  // namespace tessaron::config
