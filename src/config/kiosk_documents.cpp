/*
 * Turns the kiosk's stored JSON settings into model values without ever returning an error. Small
 * readers in the unnamed namespace judge single values, and the public parsers decide what a bad
 * one costs: a default, an unset field or the whole entry. Lists of items and categories go
 * through parse_key_list, which trims keys, removes duplicates and applies the size limits.
 */
#include "config/kiosk_documents.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "base/text.h"

namespace tessaron::config {
namespace {

constexpr std::size_t most_offered_items = 3;
constexpr std::size_t most_collections = 8;
constexpr std::size_t most_collection_items = 32;
constexpr std::size_t longest_collection_id = 64;
constexpr u32 scale_percents[] = {50, 67, 75, 90, 100, 110, 125, 150};

// Refuses a number outside the range instead of clamping it, so the caller's default applies: 61
// in a range of 5 to 60 gives none, not 60.
std::optional<u32> integer_within(const json::Value& value, u32 least, u32 most) {
  const auto number = value.unsigned_integer();
  if (!number || *number < least || *number > most) return std::nullopt;
  return static_cast<u32>(*number);
}

/// The enumerator that a value names exactly, or else the first.
template <json::Enum E>
E word(const json::Value& value) {
  return json::from_wire_name<E>(value.string_or()).value_or(E{});
}

// Looks at the first slash only, which needs text on both sides: "a/b" and "a/b/c" pass, "/b" and
// "a/" do not.
bool is_catalog_key(std::string_view key) {
  const auto slash = key.find('/');
  return slash != std::string_view::npos && slash > 0 && slash + 1 < key.size();
}

LanguageTexts parse_title(const json::Value& texts) {
  LanguageTexts title = parse_language_texts(texts);
  for (auto& [language, text] : title) text = trim(text);
  return title;
}

/// "09:30" as a minute of the day.
std::optional<u16> parse_hh_mm(const json::Value& value) {
  const std::string text = value.string_or();
  // The digit test is what allows both parse_integer results below to be dereferenced. "9:30"
  // fails here on its length, "24:00" later on its hour.
  if (text.size() != 5 || text[2] != ':' || !is_digits(text.substr(0, 2) + text.substr(3)))
    return std::nullopt;
  const i64 hour = *parse_integer(text.substr(0, 2));
  const i64 minute = *parse_integer(text.substr(3));
  if (hour > 23 || minute > 59) return std::nullopt;
  return static_cast<u16>(hour * 60 + minute);
}

bool is_collection_id(std::string_view id) {
  // The ASCII test comes first because std::isalnum follows the C locale, which may count other
  // bytes as letters.
  const auto is_plain = [](unsigned char c) { return c < 0x80 && (std::isalnum(c) || c == '_' || c == '-'); };
  return !id.empty() && id.size() <= longest_collection_id && std::ranges::all_of(id, is_plain);
}

std::optional<u32> scale_percent(const json::Value& value) {
  for (const u32 percent : scale_percents) {
    if (value.unsigned_integer() == percent) return percent;
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::string> parse_key_list(const json::Value& list, std::size_t most) {
  std::vector<std::string> keys;
  std::set<std::string> seen;
  for (const auto& element : list.elements()) {
    // Counts kept keys, so bad and repeated ones use up none of the limit: with a limit of 2,
    // "a/1", "a/1", "x", "a/2" gives a/1 and a/2.
    if (keys.size() == most) break;
    const std::string key = trim(element.string_or());
    if (is_catalog_key(key) && seen.insert(key).second) keys.push_back(key);
  }
  return keys;
}

LanguageTexts parse_language_texts(const json::Value& texts) {
  LanguageTexts kept;
  if (!texts.object()) return kept;
  for (const auto& [language, text] : *texts.object()) {
    if (!is_blank(text.string_or())) kept[language] = text.string_or();
  }
  return kept;
}

KioskHidden parse_kiosk_hidden(const json::Value& document) {
  return {.categories = parse_key_list(document["categories"]), .items = parse_key_list(document["items"])};
}

std::vector<KioskHours> parse_kiosk_hours(const json::Value& document) {
  std::vector<KioskHours> ranges;
  for (const auto& row : document.elements()) {
    const auto day = integer_within(row["day"], 0, 6);
    const auto open = parse_hh_mm(row["open"]);
    const auto close = parse_hh_mm(row["close"]);
    // Only equal times are dropped. A close before its open is kept, as 18:00 to 02:00 becomes
    // 1080 and 120, so readers must expect it.
    if (day && open && close && open != close) ranges.push_back({static_cast<u8>(*day), *open, *close});
  }
  return ranges;
}

std::vector<KioskSuggestion> parse_kiosk_suggestions(const json::Value& document) {
  std::vector<KioskSuggestion> suggestions;
  for (const auto& rule : document.elements()) {
    KioskSuggestion suggestion{.offer = parse_key_list(rule["offer"], most_offered_items),
                               .timing = word<KioskSuggestionTiming>(rule["timing"]),
                               .title = parse_title(rule["title"])};
    const std::string category = trim(rule["whenCategory"].string_or());
    // A category of another form is left unset while its rule stays; only an empty offer drops the
    // rule.
    if (category.contains('/') || category.starts_with("collection:")) suggestion.when_category = category;
    if (!suggestion.offer.empty()) suggestions.push_back(std::move(suggestion));
  }
  return suggestions;
}

std::vector<KioskCollection> parse_kiosk_collections(const json::Value& document) {
  std::vector<KioskCollection> collections;
  std::set<std::string> seen;
  for (const auto& element : document.elements()) {
    if (collections.size() == most_collections) break;
    const std::string id = trim(element["id"].string_or());
    if (!is_collection_id(id) || !seen.insert(id).second) continue;
    const LanguageTexts title = parse_title(element["title"]);
    // A collection needs a title in at least one language, but its item list may be empty.
    if (!title.empty())
      collections.push_back({id, title, parse_key_list(element["items"], most_collection_items)});
  }
  return collections;
}

KioskIdleWarning parse_kiosk_idle_warning(const json::Value& document) {
  return {.enabled = document["enabled"].boolean().value_or(true),
          .seconds = integer_within(document["seconds"], 5, 60).value_or(10)};
}

KioskDisplayScale parse_kiosk_display_scale(const json::Value& document) {
  KioskDisplayScale scale{.percent = scale_percent(document["percent"]).value_or(100)};
  if (const auto* devices = document["devices"].object()) {
    for (const auto& [device_id, value] : *devices) {
      // An unlisted percentage leaves the device out of the map rather than storing 100 for it.
      if (const auto percent = scale_percent(value)) scale.devices[device_id] = *percent;
    }
  }
  return scale;
}

// Unlike the idle warning's seconds, an unusable imageSeconds stays unset, so whoever reads it
// must handle none.
KioskScreensaverSettings parse_kiosk_screensaver(const json::Value& document) {
  return {.mode = word<KioskScreensaverMode>(document["mode"]),
          .overlay = word<KioskScreensaverOverlay>(document["overlay"]),
          .image_seconds = integer_within(document["imageSeconds"], 3, 120)};
}

}  // namespace tessaron::config
