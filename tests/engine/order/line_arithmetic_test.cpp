/*
 * Checks the arithmetic behind a line without a till: its total from unit price, modifier delta,
 * thousandths and price basis, and the rule that turns a quantity into thousandths.
 */
#include "engine/order/line_arithmetic.h"

#include "support/support.h"

namespace tessaron::test {
namespace {

std::string outcome(const Result<i64>& result) {
  return result ? std::to_string(*result) : result.error().message;
}

TEST(LineArithmetic, TotalsRoundHalvesAwayFromZeroAndNeverOverflow) {
  using engine::line_total_minor;
  // (200 + 50) × 1.5 = 375.
  EXPECT_EQ(outcome(line_total_minor(200, 50, 1500, 1)), "375");
  EXPECT_EQ(outcome(line_total_minor(1, 0, 499, 0)), "0");
  // Exactly half rounds to 1, and a basis of zero or below counts as 1.
  EXPECT_EQ(outcome(line_total_minor(1, 0, 500, -5)), "1");
  EXPECT_EQ(outcome(line_total_minor(-1, 0, 500, 1)), "-1");
  EXPECT_EQ(outcome(line_total_minor(1000, 0, 250'000, 100)), "2500");
  EXPECT_EQ(outcome(line_total_minor(INT64_MAX, 1, 1, 1)), "line total is too large to be money");
  // Nothing overflows in this sum, yet a thousandth of INT64_MAX is still far above the ceiling of
  // 1,000,000,000,000.
  EXPECT_EQ(outcome(line_total_minor(INT64_MAX, 0, 1, 1)), "line total is too large to be money");
  EXPECT_EQ(outcome(line_total_minor(INT64_MAX / 2, 0, 3, 1)), "line total is too large to be money");
  // 1000 × basis would not fit into 64 bits.
  EXPECT_EQ(outcome(line_total_minor(1, 0, 1, INT64_MAX)), "price basis is too large");
  // Price × thousandths is past 64 bits here, the total is not.
  EXPECT_EQ(outcome(line_total_minor(1'000'000'000'000, 0, 9'999'000, 100'000)), "99990000000");
  EXPECT_EQ(outcome(line_total_minor(1'000'000'000'000, 1, 1000, 1)), "line total is too large to be money");
}

TEST(LineArithmetic, QuantitiesArePiecesOrOneMeasuredAmount) {
  using engine::normalize_line_qty;
  EXPECT_EQ(outcome(normalize_line_qty(false, 3, 3000)), "3000");
  // For pieces qtyMilli may be left out, but if sent it has to agree with qty.
  EXPECT_EQ(outcome(normalize_line_qty(false, 3, 2999)),
            "this item is sold by the piece: qtyMilli must be qty × 1000");
  EXPECT_EQ(outcome(normalize_line_qty(false, 10'000, {})), "qty may not exceed 9999 on one line");
  // 9999 × 1000 is the last amount accepted.
  EXPECT_EQ(outcome(normalize_line_qty(true, 1, 9'999'000)), "9999000");
  EXPECT_EQ(outcome(normalize_line_qty(true, 1, 9'999'001)), "qtyMilli may not exceed 9999000 on one line");
  EXPECT_EQ(outcome(normalize_line_qty(true, 2, {})),
            "a measured line is one line: qty must be 1 and qtyMilli the amount");
}

}  // namespace
}  // namespace tessaron::test
