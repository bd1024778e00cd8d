/*
 * Holds the reading rules that need no template: stored text goes in, and a value, the fallback or
 * none comes out. The typed readers in the header fetch the text and hand integers and choices to
 * `read_integer` and `read_word`.
 */
#include "config/setting.h"

#include "base/text.h"

namespace tessaron::config {

Result<std::optional<std::string>> read(db::Connection& db, const Text& setting) {
  auto text = TRY(stored_text(db, setting));
  return setting.is_trimmed ? non_blank(text) : text;
}

bool Switch::reads(std::optional<std::string_view> text) const {
  if (!text) return when_unset;
  const auto word = trim(*text);
  // Case matters: "TRUE" is off for an ordinary switch, and "FALSE" is on for one that is off only
  // for `false`.
  return is_off_only_for_false ? word != "false" : word == "true";
}

Result<bool> read(db::Connection& db, const Switch& setting) {
  return setting.reads(TRY(stored_text(db, setting)));
}

std::optional<i64> read_integer(std::optional<std::string_view> text, i64 least, i64 most, bool trimmed) {
  const auto number = trimmed ? parse_trimmed_integer(text.value_or("")) : parse_integer(text.value_or(""));
  // Both bounds are allowed. A number outside them is dropped, not clamped: within 1 to 10, 12
  // reads as none.
  if (!number || *number < least || *number > most) return std::nullopt;
  return number;
}

std::optional<std::size_t> read_word(std::optional<std::string_view> text,
                                     std::span<const std::string_view> words) {
  if (!text) return std::nullopt;
  const auto word = trim(*text);
  for (std::size_t index = 0; index < words.size(); ++index) {
    // The `Choice` reader casts this index to its enumeration, so the words must stand in the
    // order of its values.
    if (words[index] == word) return index;
  }
  return std::nullopt;
}

void log_unreadable_setting(std::string_view key, const json::ReadError& error, Unreadable level) {
  if (level == Unreadable::Silent) return;
  log::write(level == Unreadable::Warn ? log::Level::Warn : log::Level::Error,
             fmt::format("venue_config {} does not parse: {}", key, error.message));
}

SettingEntries::value_type entry(const Text& setting, std::string text) {
  return {std::string(setting.key), std::move(text)};
}

SettingEntries::value_type entry(const Switch& setting, bool on) {
  return {std::string(setting.key), on ? "true" : "false"};
}

}  // namespace tessaron::config
