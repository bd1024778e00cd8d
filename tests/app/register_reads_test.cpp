/*
 * Calls the register, order, reservation and customer reads on a freshly set up master and
 * compares each whole answer with its empty form.
 */
#include "support/app/app_test.h"

namespace tessaron::test {
namespace {

using RegisterReads = AppTest;

TEST_F(RegisterReads, AVenueThatHasNotTradedAnswersNothingRatherThanFailing) {
  invoke("setup_master");
  // Each row holds a command, its arguments and the expected data. Single records answer null,
  // lists an empty array, and summaries zero counts with null dates. Unknown ids, a limit of -3
  // and bounds that are not dates belong to the cases that must not fail.
  const std::tuple<const char*, const char*, std::string_view> cases[] = {
      {"get_register", "{}", "null"},
      {"get_register_session", R"({"sessionId":"x"})", "null"},
      {"register_history", R"({"limit":-3,"date":null})", "[]"},
      {"open_orders_summary", "{}", R"({"count":0,"unsettledMinor":0,"oldestDate":null})"},
      {"open_orders_at_close", "{}", "[]"},
      {"trading_dates_after", R"({"date":"2026-01-01"})", "[]"},
      {"dates_settled_late", R"({"sessionId":"x"})", "[]"},
      {"reservations_list", R"({"from":"a","to":"b","customerId":"x"})", "[]"},
      {"customers_list", R"({"query":"a","includeArchived":true,"limit":5})", R"({"items":[],"total":0})"},
      {"customer_get", R"({"customerId":"x"})", "null"},
      {"customer_activity", R"({"customerId":"x"})",
       R"({"ordersOpen":0,"ordersClosed":0,"lastOrderAt":null,"reservationsMade":0,)"
       R"("reservationsCancelled":0,"reservationsNoShow":0,"lastReservationAt":null})"},
  };
  for (const auto& [command, arguments, data] : cases) {
    // The command name is printed on a mismatch, since the rows share one assertion.
    EXPECT_EQ(answer(command, arguments), fmt::format(R"({{"status":"ok","data":{}}})", data)) << command;
  }
}

}  // namespace
}  // namespace tessaron::test
