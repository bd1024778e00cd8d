/*
 * Works out a venue's trading day from an instant, using the rollover hour and zone in its
 * settings. The other functions that need the trading day go through business_day_at, so the rule
 * sits in one place.
 */
#include "queries/business_date.h"

#include "base/text.h"
#include "config/time_zone.h"
#include "config/venue_settings.h"

namespace tessaron::queries {
namespace {

/// Any hour is taken as it stands, short of those that would push a date out of the four-digit years.
constexpr i64 max_rollover_hours = 24 * 365 * 1000;

}  // namespace

Result<BusinessDateRule> business_date_rule(db::Connection& db) {
  const auto hour = TRY(config::read(db, settings::business_date_rollover_hour));

  BusinessDateRule rule;
  rule.rollover_hour = std::clamp(hour, -max_rollover_hours, max_rollover_hours);
  rule.zone = TRY(config::venue_zone(db));
  return rule;
}

// The hours come off the instant before it turns local, so they are elapsed hours. With 6, the
// date turns at 07:00 on a day whose clocks skipped an hour after midnight.
Date business_day_at(const BusinessDateRule& rule, Instant time) {
  return Date(rule.zone.local(time - std::chrono::hours(rule.rollover_hour)));
}

std::string business_date_at(const BusinessDateRule& rule, Instant time) {
  return format_date(business_day_at(rule, time));
}

Result<std::string> current_business_date(db::Connection& db, Instant now) {
  return business_date_at(TRY(business_date_rule(db)), now);
}

WeekdayAndMinute kiosk_weekday_and_minute(const BusinessDateRule& rule, Instant time) {
  const auto local = rule.zone.local(time);
  return {.weekday = iso_weekday(business_day_at(rule, time)) - 1,
          .minute = local.hour() * 60 + local.minute()};
}

int local_hour_of(const Zone& zone, Instant time) {
  return zone.local(time).hour();
}

// The date rolls over months: "2026-10-31T01:30" moved by 1 gives "2026-11-01T01:30". A date that
// does not parse also gives none.
std::optional<std::string> shift_timestamp_days(std::string_view text, int days) {
  const auto time_start = text.find('T');
  if (time_start == text.npos) return std::nullopt;
  const auto date = parse_date(text.substr(0, time_start));
  if (!date) return std::nullopt;
  return format_date(*date + days).append(text.substr(time_start));
}

}  // namespace tessaron::queries
