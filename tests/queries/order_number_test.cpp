#include "queries/order_number.h"

#include <set>

#include "support/engine/order_test.h"

namespace tessaron::test {
namespace {

using OrderNumbers = OrderTest;

TEST_F(OrderNumbers, OnlyNumberedOrdersAdvanceTheDaysCount) {
  open_order();
  const auto date = view().business_date;
  const auto number = [&](i64 ordinal) { return queries::order_number_of(date, ordinal); };
  EXPECT_EQ(view().order_number, number(1));
  // A platform's order, or one still held by a terminal offline, has no number of its own.
  tamper("UPDATE orders SET order_number = NULL");
  open_order();
  EXPECT_EQ(view().order_number, number(1));
  open_order();
  EXPECT_EQ(view().order_number, number(2));
  EXPECT_EQ(must(queries::next_order_number(db(), date)), number(3));
  EXPECT_EQ(must(queries::next_order_number(db(), "2026-03-11")), queries::order_number_of("2026-03-11", 1));
}

TEST(OrderNumber, NeverRepeatsWithinADay) {
  for (int day = 0; day < 64; ++day) {
    const auto date = fmt::format("2026-{:02}-{:02}", 1 + day / 28, 1 + day % 28);
    std::set<i64> numbers;
    for (i64 ordinal = 1; ordinal <= 9900; ++ordinal) {
      const auto number = queries::order_number_of(date, ordinal);
      ASSERT_EQ(std::to_string(number).size(), ordinal <= 900 ? 3 : 4);
      ASSERT_TRUE(numbers.insert(number).second) << date;
    }
    // The 900th comes back to 100, the 901st steps as the first did, and after 9,900 the long ones repeat.
    const auto first = queries::order_number_of(date, 1);
    EXPECT_EQ(queries::order_number_of(date, 900), 100);
    EXPECT_EQ(queries::order_number_of(date, 901), first - 100 + 1000);
    EXPECT_EQ(queries::order_number_of(date, 9901), queries::order_number_of(date, 901));
  }
}

}  // namespace
}  // namespace tessaron::test
