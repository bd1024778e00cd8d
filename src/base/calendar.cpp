/*
 * Turns civil dates into text and back, and instants into a zone's wall-clock time and back, with
 * cctz doing the calendar arithmetic. Text is checked before it is believed: `parse_date` prints
 * what it read and compares, and `Zone::named` tests the spelling before cctz looks the name up.
 */
#include "base/calendar.h"

#include <fmt/core.h>

#include <algorithm>
#include <cctype>

#include "base/text.h"

namespace tessaron {
namespace {

// Each part between slashes starts with a capital and goes on with letters, digits, "_", "-" or
// "+". "Etc/GMT+5" passes; "../zone" fails on its dots, so no such path reaches the loader.
bool is_zone_name(std::string_view name) {
  constexpr std::size_t longest_name = 64;
  const auto is_word = [](std::string_view word) {
    return !word.empty() && std::isupper(static_cast<unsigned char>(word.front())) &&
           std::ranges::all_of(
               word, [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-' || c == '+'; });
  };
  return name.size() <= longest_name && std::ranges::all_of(split(name, '/'), is_word);
}

}  // namespace

std::string format_date(Date date) {
  if (date.year() < 0 || date.year() > 9999)
    return fmt::format("{:04}-{:02}-{:02}", date.year(), date.month(), date.day());
  // Every command names its business day: written here, it costs no formatting library.
  std::string text = "yyyy-mm-dd";
  put_digits(&text[0], static_cast<u64>(date.year()), 4);
  put_digits(&text[5], static_cast<u64>(date.month()), 2);
  put_digits(&text[8], static_cast<u64>(date.day()), 2);
  return text;
}

std::optional<Date> parse_date(std::string_view text) {
  const auto pieces = split(text, '-');
  // Settles the shape before the results of `parse_integer` are dereferenced below. "2026-1-07"
  // fails here, being nine characters long.
  if (text.size() != 10 || pieces.size() != 3 || !std::ranges::all_of(pieces, is_digits)) return std::nullopt;
  const Date date(*parse_integer(pieces[0]), *parse_integer(pieces[1]), *parse_integer(pieces[2]));
  // 30 February would have been carried over into March.
  if (format_date(date) != text) return std::nullopt;
  return date;
}

int iso_weekday(Date date) {
  // cctz counts its weekdays from Monday as 0.
  return static_cast<int>(cctz::get_weekday(date)) + 1;
}

std::optional<Zone> Zone::named(std::string_view name) {
  Zone zone;
  if (!is_zone_name(name) || !cctz::load_time_zone(std::string(name), &zone.zone_)) return std::nullopt;
  return zone;
}

LocalTime Zone::local(Instant time) const {
  return cctz::convert(time, zone_);
}

Instant Zone::instant(LocalTime time) const {
  // When clocks jump from 02:00 to 03:00, 02:30 gives the instant of the jump. A time that occurs
  // twice gives its earlier occurrence.
  return cctz::convert(time, zone_);
}

std::string Zone::format(Instant time, const std::string& pattern) const {
  return cctz::format(pattern, time, zone_);
}

}  // namespace tessaron
