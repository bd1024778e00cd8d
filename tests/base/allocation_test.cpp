/*
 * Checks allocate_proportionally against one table of amounts and weights, comparing the parts
 * exactly, so that both their sum and the place of the remainder are fixed.
 */
#include "base/allocation.h"

#include <gtest/gtest.h>

namespace tessaron {
namespace {

TEST(Allocation, PartsAddUpAndTheEarliestGetWhatDoesNotDivide) {
  constexpr i64 huge = 1'000'000'000'000;
  // Five over the weights 1 and 3 is 1.25 and 3.75; whole parts of 1 and 3 leave one unit, which
  // goes to the first.
  const struct {
    i64 amount;
    std::vector<i64> weights, parts;
  } cases[] = {
      {1000, {1, 1, 1}, {334, 333, 333}},
      {5, {1, 3}, {2, 3}},
      {7, {0, 0, 0}, {3, 2, 2}},
      {1, {0, 1, 1}, {1, 0, 0}},
      {-10, {1, 1, 1}, {-4, -3, -3}},
      {10, {}, {}},
      {4 * huge, {huge, 3 * huge}, {huge, 3 * huge}},
      // Weights that nearly cancel would make parts far larger than the amount.
      {huge, {3 * huge, 1 - 3 * huge}, {huge / 2, huge / 2}},
      {-7, {INT64_MAX, -INT64_MAX + 1}, {-4, -3}},
  };
  for (const auto& [amount, weights, parts] : cases) {
    EXPECT_EQ(allocate_proportionally(amount, weights), parts) << amount;
  }
}

}  // namespace
}  // namespace tessaron
