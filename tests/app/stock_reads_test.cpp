/*
 * Checks the stock and purchasing reads at their two ends: a venue that has no stock, and a unit
 * with more movements than one answer may hold. The second test writes its rows straight into the
 * table and then varies only the limit.
 */
#include "engine/core/engine.h"
#include "support/app/app_test.h"

namespace tessaron::test {
namespace {

using StockReads = AppTest;

TEST_F(StockReads, AVenueWithoutStockAnswersNothingRatherThanFailing) {
  invoke("setup_master");
  // The supply_usage range is neither dates nor in order, yet it is echoed back with zero totals
  // instead of being refused.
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

TEST_F(StockReads, AUnitsHistoryComesInPagesOfAtMostFiveHundred) {
  invoke("setup_master");
  must(with_engine([](engine::Engine& engine) {
    return engine.write_unlogged([&](db::Connection& db) {
      // Counts from 1 to 600 for ids m001 to m600, padded so that they sort as text in number
      // order. All share one timestamp, so time alone cannot order them.
      return db.run(R"(
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600)
        INSERT INTO stock_movements (id, stock_unit_id, kind, delta_milli, staff_id, created_at)
        SELECT printf('m%03d', i), 'u', 'adjust', i, 's', '2026-03-14T12:00:00Z' FROM n)");
    });
  }));
  // Sums a page up by its size and first id, for example "7 from m600".
  const auto movements = [&](const std::string& limit) {
    const auto read = invoke("inventory_movements", R"({"stockUnitId":"u")" + limit + "}");
    return fmt::format("{} from {}", read.elements().size(), read[0]["id"].string_or());
  };
  // Without a limit, or with null, a page has 100 rows. Other values are brought into 1 to 500: 0
  // and -1 give 1, and 10000 gives 500. Pages start at the newest row, m600.
  const std::pair<const char*, const char*> cases[] = {
      {"", "100 from m600"},
      {R"(,"limit":null)", "100 from m600"},
      {R"(,"limit":7)", "7 from m600"},
      {R"(,"limit":0)", "1 from m600"},
      {R"(,"limit":-1)", "1 from m600"},
      {R"(,"limit":10000)", "500 from m600"},
  };
  for (const auto& [limit, read] : cases) EXPECT_EQ(movements(limit), read) << limit;
  // One more than a signed 32-bit integer holds: refused as an argument, not cut down to 500.
  EXPECT_THAT(failure("inventory_movements", R"({"stockUnitId":"u","limit":2147483648})"),
              testing::HasSubstr("limit"));
}

}  // namespace
}  // namespace tessaron::test
