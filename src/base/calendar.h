#pragma once

#include <cctz/civil_time.h>
#include <cctz/time_zone.h>

#include <optional>
#include <string>
#include <string_view>

#include "base/clock.h"

namespace tessaron {

/// A day of the calendar. Adding and subtracting counts days.
using Date = cctz::civil_day;

/// What a wall clock shows. `Date(time)` is its day.
using LocalTime = cctz::civil_second;

/// "2026-10-07".
std::string format_date(Date date);
std::optional<Date> parse_date(std::string_view text);

/// 1 for Monday to 7 for Sunday.
int iso_weekday(Date date);

/// A time zone of the IANA database; UTC unless made by `named`.
class Zone {
 public:
  /// The name may come from a setting: nothing but a zone's name reaches the file system.
  static std::optional<Zone> named(std::string_view name);

  LocalTime local(Instant time) const;

  /// The first instant at which the wall clock shows this time or has jumped past it.
  Instant instant(LocalTime time) const;

  /// The time in this zone by a `strftime` pattern.
  std::string format(Instant time, const std::string& pattern) const;

 private:
  cctz::time_zone zone_ = cctz::utc_time_zone();
};

}  // namespace tessaron
