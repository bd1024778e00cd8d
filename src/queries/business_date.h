#pragma once

#include "base/calendar.h"
#include "db/connection.h"

/// The trading day that everything is filed under. A service that runs past midnight keeps its date.
namespace tessaron::queries {

struct BusinessDateRule {
  i64 rollover_hour = 6;  ///< Elapsed hours after local midnight at which the date turns.
  Zone zone;
};

/// From the venue's settings; what does not read falls back to six o'clock and UTC.
Result<BusinessDateRule> business_date_rule(db::Connection& db);

Date business_day_at(const BusinessDateRule& rule, Instant time);

/// The same as "2026-10-07".
std::string business_date_at(const BusinessDateRule& rule, Instant time);

Result<std::string> current_business_date(db::Connection& db, Instant now);

/// A moment as opening hours see it: 01:30 on a Saturday is still Friday, at minute 90.
struct WeekdayAndMinute {
  int weekday;  ///< Of the business date; 0 is Monday.
  int minute;   ///< Of the day, on the wall clock.
};

WeekdayAndMinute kiosk_weekday_and_minute(const BusinessDateRule& rule, Instant time);

int local_hour_of(const Zone& zone, Instant time);

/// Moves the date of a timestamp and leaves the rest of its text. None when it has no date before a "T".
std::optional<std::string> shift_timestamp_days(std::string_view text, int days);

}  // namespace tessaron::queries
