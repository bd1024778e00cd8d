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
  return format_utc(time, "%E4Y-%m-%dT%H:%M:%E3SZ");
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
