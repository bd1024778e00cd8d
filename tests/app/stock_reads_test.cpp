#include "support/app/app_test.h"

namespace tessaron::test {
namespace {

using StockReads = AppTest;

TEST_F(StockReads, AVenueWithoutStockAnswersNothingRatherThanFailing) {
  invoke("setup_master");
  const std::tuple<const char*, const char*, std::string_view> cases[] = {
      {"inventory_stock", "{}", "[]"},
      {"inventory_movements", R"({"stockUnitId":"x"})", "[]"},
      {"inventory_sales", R"({"stockUnitId":"x"})", "[]"},
      {"inventory_reservations", R"({"stockUnitId":"x"})", "[]"},
      {"purchasing_book", "{}", R"({"suppliers":[],"orders":[],"receipts":[]})"},
      {"supply_usage", R"({"fromDate":"b","toDate":"a"})",
       R"({"fromDate":"b","toDate":"a","firstTradingDate":null,"orders":0,"takeAwayOrders":0,"dineInOrders":0,)"
       R"("covers":0,"dineInWithoutCovers":0,"toGoPieces":0,"receiptsPrinted":0,"items":[],"stock":[]})"},
  };
  for (const auto& [command, arguments, data] : cases) {
    EXPECT_EQ(answer(command, arguments), fmt::format(R"({{"status":"ok","data":{}}})", data)) << command;
  }
}

}  // namespace
}  // namespace tessaron::test
