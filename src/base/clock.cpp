#include "base/clock.h"

#include <cctz/time_zone.h>

#include "base/text.h"

namespace tessaron {
namespace {

class SystemClock final : public Clock {
 public:
  Instant now() const override {
    return std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
  }
};

/// cctz also takes years of any length, one-digit fields and offsets without minutes; RFC 3339 does not.
bool has_rfc3339_shape(std::string_view text) {
  if (text.size() < 20 || !is_digits(text.substr(0, 4))) return false;
  const bool separated = text[4] == '-' && text[7] == '-' && text[13] == ':' && text[16] == ':';
  const auto offset = text.substr(text.size() - 6);
  const bool zoned = text.ends_with('Z') || ((offset[0] == '+' || offset[0] == '-') && offset[3] == ':');
  return separated && zoned && is_digits(text.substr(17, 2));
}

}  // namespace

const Clock& system_clock() {
  static const SystemClock clock;
  return clock;
}

std::string timestamp(Instant time) {
  // Every event and row is stamped, and the zone library's pattern took a hundredth of a venue's build: the
  // years that a till meets are written here, the same as it writes them.
  const auto day = std::chrono::floor<std::chrono::days>(time);
  const std::chrono::year_month_day date(day);
  const int year = static_cast<int>(date.year());
  if (year < 1000 || year > 9999) return format_utc(time, "%E4Y-%m-%dT%H:%M:%E3SZ");
  const auto ms = static_cast<u64>((time - day).count());
  std::string text = "yyyy-mm-ddThh:mm:ss.mmmZ";
  put_digits(&text[0], static_cast<u64>(year), 4);
  put_digits(&text[5], static_cast<unsigned>(date.month()), 2);
  put_digits(&text[8], static_cast<unsigned>(date.day()), 2);
  put_digits(&text[11], ms / 3'600'000, 2);
  put_digits(&text[14], ms / 60'000 % 60, 2);
  put_digits(&text[17], ms / 1'000 % 60, 2);
  put_digits(&text[20], ms % 1'000, 3);
  return text;
}

std::string timestamp_to_the_second(Instant time) {
  return format_utc(time, "%Y-%m-%dT%H:%M:%SZ");
}

std::string format_utc(Instant time, const std::string& pattern) {
  return cctz::format(pattern, time, cctz::utc_time_zone());
}

std::optional<Instant> parse_timestamp(std::string_view text) {
  auto upper = ascii_upper(text);
  if (!has_rfc3339_shape(upper)) return std::nullopt;
  if (upper[10] == ' ') upper[10] = 'T';
  Instant time;
  if (!cctz::parse("%Y-%m-%dT%H:%M:%E*S%Ez", upper, cctz::utc_time_zone(), &time)) return std::nullopt;
  return time;
}

}  // namespace tessaron
