// The item report over the three days.
#include "queries/item_report.h"

#include "projection/order_tally.h"

#include "three_days_test.h"

namespace tessaron::test {
namespace {

using namespace queries;

TEST_F(ThreeDays, TheItemReportKeepsItsFigures) {
  tamper(R"(UPDATE order_items SET cost_stamped = 1,
                                   cost_minor = IIF(catalog_item_id = 'beer', 120, IIF(brand = 'bar', NULL, 300)))");
  // The lines were changed beneath the projection, so their tallies are made again.
  tamper("DELETE FROM item_tallies");
  must(projection::fill_tallies(db()));
  // Brand, item, name, channel, daypart, customer group, platform, quantity and in thousandths, measure,
  // gross, discount, net, cost, the net of the costed lines without VAT, costed and uncosted lines, and what
  // came back: in thousandths, net, net of the costed lines without VAT, and its cost. The discount holds
  // each line's share of what was taken off its order as a whole; the costed net and what came back hold the
  // lines' own discounts alone. On the 10th the table's 200 and its house discount of 238 (5 % of 4750) are
  // shared out over 2400, 1270 and 1280 as 212, 113 (the largest remainder) and 113; on the 11th the lunch's
  // 150 and 88 over 1200 and 700 as 150 and 88; on the 9th 41 (5 % of 810) falls to the beer alone.
  EXPECT_EQ(table(must(item_sales_report(db(), {"2026-03-10", "2026-03-11"}))),
            "house burger Burger dine_in null null null 3 3000 null 3600 362 3238 600 3273 2 0 0 0 0 0; "
            "house burger Burger delivery null null bikes 2 2000 null 2600 0 2600 300 2364 1 0 0 0 0 0; "
            "bar spritz Spritz dine_in null null null 3 3000 null 2100 321 1779 0 0 0 2 0 0 0 0; "
            "house beer Beer dine_in null null null 3 3000 null 1350 193 1157 120 1155 1 0 2000 828 753 40; "
            "house burger Burger delivery null null scooters 1 1000 null 1000 0 1000 300 909 1 0 0 0 0 0; "
            "bar spritz Spritz delivery null null scooters 1 1000 null 700 0 700 0 0 0 1 0 0 0 0; "
            "bar spritz Spritz takeaway null null null 1 1000 null 700 0 700 0 0 0 1 0 0 0 0; "
            "house soup Soup takeaway null null null 2 2000 null 600 100 500 300 476 1 0 0 0 0 0");
  EXPECT_EQ(table(must(item_sales_report(db(), {"2026-03-11", "2026-03-11"}))),
            "house burger Burger dine_in null null null 1 1000 null 1200 150 1050 300 1091 1 0 0 0 0 0; "
            "bar spritz Spritz dine_in null null null 1 1000 null 700 88 612 0 0 0 1 0 0 0 0; "
            "house beer Beer dine_in null null null 0 0 null 0 0 0 0 0 0 0 2000 828 753 40");
  EXPECT_EQ(table(must(item_sales_report(db(), {"2026-03-09", "2026-03-09"}))),
            "house beer Beer dine_in null null null 2 2000 null 900 131 769 120 736 1 0 0 0 0 0");
}

}  // namespace
}  // namespace tessaron::test
