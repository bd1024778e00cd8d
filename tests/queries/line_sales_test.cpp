/*
 * Checks that discounts on a whole order are spread over its lines in proportion to their net
 * totals, without losing a unit.
 */
#include "queries/line_sales.h"

#include "queries/charged_order_test.h"

namespace tessaron::test {
namespace {

using testing::ElementsAre;
using LineSales = ChargedOrderTest;

TEST_F(LineSales, EachLineOfTheDayCarriesItsShareOfItsOrdersDiscounts) {
  open_order();
  // Order discounts of 51 and 50 are spread over nets of 600 and 400: 60.6 and 40.4 become 61 and
  // 40.
  discount(100, add_line(700));
  add_line(400);
  discount(51);
  charge("discount", "fixed_per_order", 50);
  open_order();
  add_line(300);
  // A discount of 500 on goods of 300 is shared out as 300 at most.
  charge("discount", "fixed_per_order", 500);
  open_order();
  add_line(999, std::nullopt);
  submit("order.void", on_order(R"({"reason": "x"})"));

  std::vector<std::array<i64, 3>> figures;
  for (const auto& sale : must(queries::line_sales_of_date(db(), "2026-03-10"))) {
    figures.push_back({sale.line_total_minor, sale.discount_minor, sale.order_discount_share_minor});
  }
  EXPECT_THAT(figures,
              ElementsAre(ElementsAre(700, 100, 61), ElementsAre(400, 0, 40), ElementsAre(300, 0, 300)));
}

// For 1 over 20, -3, -3 and -4, rounding down gives 2, -1, -1, -1; the two missing units go to the
// remainders of 0.7, leaving 2, 0, 0, -1.
TEST(SpreadOrderDiscount, GivesLeftoversToTheLargestRemainders) {
  const struct {
    i64 discount;
    std::vector<i64> nets;
    std::vector<i64> shares;
  } cases[] = {
      {2, {1, 1, 1}, {1, 1, 0}},
      {1, {300, 700}, {0, 1}},
      {7, {50, 30, 20}, {4, 2, 1}},
      {5, {0, 0}, {0, 0}},
      {1, {20, -3, -3, -4}, {2, 0, 0, -1}},
      {999'999'999'999, {1'000'000'000'000, 1'000'000'000'000}, {500'000'000'000, 499'999'999'999}},
  };
  for (const auto& [discount, nets, shares] : cases)
    EXPECT_EQ(queries::spread_order_discount(discount, nets), shares);
}

}  // namespace
}  // namespace tessaron::test
