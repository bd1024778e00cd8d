/*
 * Sets up a fresh master venue and compares the reporting commands' answers with exact text or
 * with each other. The first test pins what a venue without sales answers: a successful reply
 * holding empty lists or zeros, not an error. The second reads the event log and the per-type
 * counts from the same venue and checks that the two agree. Both need setup_master to run before
 * the first read.
 */
#include "support/app/app_test.h"

namespace tessaron::test {
namespace {

using ReportReads = AppTest;

TEST_F(ReportReads, AVenueThatHasNotTradedAnswersEmptyRowsRatherThanFailing) {
  invoke("setup_master");
  constexpr auto range = R"({"from":"2026-03-01","to":"2026-03-14"})";
  // The two event reads ask about January 2030 because setting up a master already logs events, as
  // the next test shows, so an empty answer needs a range well away from them.
  const std::tuple<const char*, std::string, std::string_view> cases[] = {
      {"report_range_days", range, "[]"},
      {"report_money_stamps", range, "[]"},
      {"report_item_sales", range, "[]"},
      {"report_staff_sales", range, "[]"},
      {"report_platform_orders", range, "[]"},
      {"report_platform_items", range, "[]"},
      {"report_payment_mix", range, "[]"},
      {"report_service_times", range, "[]"},
      {"report_table_turns", range, "[]"},
      {"report_range_revenue", range, "[]"},
      {"report_item_history", R"({"from":"2026-03-01","to":"2026-03-14","brand":"b","catalogItemId":"i"})",
       "[]"},
      {"report_hourly", "{}", "[]"},
      {"report_occupancy", R"({"businessDate":null})", "[]"},
      {"get_external_offer_counts", "{}", "[]"},
      {"event_log", R"({"from":"2030-01-01","to":"2030-01-31","types":[]})",
       R"({"rows":[],"truncated":false})"},
      {"event_type_counts", R"({"from":"2030-01-01","to":"2030-01-31"})", "[]"},
      {"get_day_summary", R"({"businessDate":"2026-03-13"})",
       R"({"businessDate":"2026-03-13","ordersOpened":0,"ordersClosed":0,"ordersVoided":0,)"
       R"("ordersWrittenOff":0,"revenue":[],"discountsMinor":0,"compsMinor":0,"voidsMinor":0,)"
       R"("roundingMinor":0,"settledLateMinor":0,"unsettledMinor":0,"writeOffsMinor":0,"charges":[],)"
       R"("itemSales":[],"exemptOrderCount":0,"exemptGrossMinor":0})"},
  };
  for (const auto& [command, arguments, data] : cases) {
    // Doubled braces are literal braces to fmt, so a case of [] is compared with
    // {"status":"ok","data":[]}.
    EXPECT_EQ(answer(command, arguments), fmt::format(R"({{"status":"ok","data":{}}})", data)) << command;
  }
}

TEST_F(ReportReads, TheEventLogWithoutDatesIsTheWholeLogAndItsTypeCountsAddUpToIt) {
  invoke("setup_master");
  const auto log = invoke("event_log", R"({"types":[]})");
  // The sum below equals the number of rows only if the log was not cut short.
  ASSERT_FALSE(*log["truncated"].boolean());
  const auto& rows = log["rows"].elements();
  // With an empty log, 0 would equal 0 and the comparison would prove nothing.
  ASSERT_FALSE(rows.empty());

  i64 counted = 0;
  const auto counts = invoke("event_type_counts");
  for (const auto& count : counts.elements()) {
    // A type that has no events must be absent, not listed with 0.
    EXPECT_GT(*count["count"].integer(), 0);
    counted += *count["count"].integer();
  }
  EXPECT_EQ(counted, std::ssize(rows));

  // A type filter that matches nothing narrows to nothing; the counts do not take one.
  EXPECT_EQ(answer("event_log", R"({"types":["no.such"]})"),
            R"({"status":"ok","data":{"rows":[],"truncated":false}})");
  // A bare string is not taken as a list of one; the refusal names the argument.
  EXPECT_THAT(failure("event_log", R"({"types":"order.opened"})"), testing::HasSubstr("types"));
}

}  // namespace
}  // namespace tessaron::test
