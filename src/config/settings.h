#pragma once

#include "db/connection.h"
#include "json/value.h"

/// The store of `venue_config`: one text per dotted key, the same on every device of a venue.
///
/// Every reader sees the stored text as it stands, so a change applies to the next command. Inside a
/// transaction a text is remembered from one read to the next until something may have changed it
/// (`db::Connection::remembered_text`). The readers of particular
/// settings, which know how their text is read, are in `config/setting.h`; the keys in
/// `config/venue_settings.h`.
namespace tessaron::config {

/// Keys and values on their way to the engine's settings writer.
using SettingEntries = std::vector<std::pair<std::string, std::string>>;

/// The stored text of a setting; none when it is unset.
Result<std::optional<std::string>> venue_config_value(db::Connection& db, std::string_view key);

/// Who may write a key through the general settings writer, from the least strict to the most.
enum class KeyClass {
  Open,         ///< Anyone, a back-office pull included.
  ManagerOnly,  ///< A signed-in manager.
  Sealed,       ///< Nobody: the key has an editor of its own.
};

/// As the key's declaration and its family say, the stricter of the two; open for a key of neither.
KeyClass config_key_class(std::string_view key);

}  // namespace tessaron::config
