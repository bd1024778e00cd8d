/*
 * Pins down how moments map to business dates and opening-hours weekdays, and how timestamps shift
 * by whole days.
 */
#include "queries/business_date.h"

#include "support/engine/engine_test.h"

namespace tessaron::test {
namespace {

using BusinessDate = EngineTest;

TEST_F(BusinessDate, TurnsSomeElapsedHoursAfterLocalMidnight) {
  const struct {
    std::string hour, zone, turns_at;
  } cases[] = {
      {"", "", "2026-03-29T06:00:00Z"},
      {" 4", "../../../etc/localtime", "2026-03-29T06:00:00Z"},
      {"0", "Asia/Tbilisi", "2026-03-29T00:00:00+04:00"},
      {"-2", "Asia/Tbilisi", "2026-03-28T22:00:00+04:00"},
      {"30", "UTC", "2026-03-30T06:00:00Z"},
      {"6", "Europe/Berlin", "2026-03-29T07:00:00+02:00"},  // The clocks have just sprung forward.
  };
  // Unusable settings fall back to hour 6 and UTC. Hours are counted from local midnight as
  // elapsed time: in Berlin, 00:00+01:00 plus six hours is 07:00+02:00.
  for (const auto& [hour, zone, turns_at] : cases) {
    set("businessDate.rolloverHour", hour);
    set("venue.timezone", zone);
    const auto turn = *parse_timestamp(turns_at);
    // One millisecond either side of the turn shows that the boundary itself belongs to the new
    // day.
    EXPECT_EQ(must(queries::current_business_date(db(), turn - std::chrono::milliseconds(1))), "2026-03-28")
        << turns_at;
    EXPECT_EQ(must(queries::current_business_date(db(), turn)), "2026-03-29") << turns_at;
  }
}

// 2026-03-09 is a Monday, so weekday 6 is the Sunday before, counting from Monday as 0.
TEST(OpeningHours, TheSmallHoursBelongToTheDayBefore) {
  const auto monday_night = queries::kiosk_weekday_and_minute({}, *parse_timestamp("2026-03-09T00:30:00Z"));
  EXPECT_EQ(monday_night.weekday, 6);
  EXPECT_EQ(monday_night.minute, 30);
}

TEST(Timestamps, ShiftingDaysLeavesTheTimeAsItWasWritten) {
  EXPECT_EQ(queries::shift_timestamp_days("2026-03-01T10:00:00+04:00", -1), "2026-02-28T10:00:00+04:00");
  EXPECT_EQ(queries::shift_timestamp_days("2026-03-01", -1), std::nullopt);
}

}  // namespace
}  // namespace tessaron::test
