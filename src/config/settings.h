#pragma once

#include "db/connection.h"

/// The read side of `venue_config`: one text per dotted key, the same on every device of a venue.
///
/// Every reader asks the database afresh, so a change applies to the next command. A value that cannot be
/// used reads as the setting's default; only a storage failure reaches the caller.
namespace tessaron::config {

/// Keys and values on their way to the engine's settings writer.
using SettingEntries = std::vector<std::pair<std::string, std::string>>;

/// The stored text of a setting; none when it is unset.
Result<std::optional<std::string>> venue_config_value(db::Connection& db, std::string_view key);

/// A setting as untyped JSON: null when it is unset or is not JSON.
Result<json::Value> json_setting(db::Connection& db, std::string_view key);

/// For the assistant's tools, which answer what they can: a storage failure reads as unset, unlogged.
std::optional<std::string> venue_config_text(db::Connection& db, std::string_view key);

/// The same as JSON: null when the setting is unset, cannot be read or is not JSON.
json::Value venue_config_json(db::Connection& db, std::string_view key);

/// What the assistant says of a brand whose cached catalog does not parse.
std::string catalog_unreadable_message(std::string_view brand, std::string_view error);

/// A JSON array of strings; none, silently, when it is unset or is anything else.
Result<std::optional<std::vector<std::string>>> text_list_setting(db::Connection& db, std::string_view key);

/// A setting's text without the white space around it; none when it is unset or blank.
Result<std::optional<std::string>> trimmed_setting(db::Connection& db, std::string_view key);

/// A switch is on when its trimmed text is exactly `true`.
Result<bool> switch_setting(db::Connection& db, std::string_view key, bool when_unset = false);

/// A module, such as "inventory.enabled", is on only for the very text `true`.
Result<bool> module_enabled(db::Connection& db, std::string_view key);

/// A decimal integer with an optional sign; none when it is unset, does not read or is out of range.
Result<std::optional<i64>> integer_setting(db::Connection& db, std::string_view key, i64 least = INT64_MIN,
                                           i64 most = INT64_MAX);

/// Who may write a key through the general settings writer.
enum class KeyClass {
  Open,         ///< Anyone, a back-office pull included.
  ManagerOnly,  ///< A signed-in manager.
  Sealed,       ///< Nobody: the key has an editor of its own.
};

KeyClass config_key_class(std::string_view key);

}  // namespace tessaron::config
