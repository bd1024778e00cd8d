/*
 * Works out sums and products in 128 bits, where two 64-bit operands cannot overflow, and brings
 * them back to 64 bits through narrow, the one place that decides what fits.
 */
#include "base/money.h"

#include <limits>

#include "base/assert.h"

namespace tessaron {

std::optional<i64> narrow(i128 value) {
  if (value < std::numeric_limits<i64>::min() || value > std::numeric_limits<i64>::max()) return std::nullopt;
  return static_cast<i64>(value);
}

i64 narrow_known(i128 value) {
  TESSARON_ASSERT(narrow(value), "money stays within its range");
  return saturate(value);
}

i64 saturate(i128 value) {
  return narrow(value).value_or(value < 0 ? INT64_MIN : INT64_MAX);
}

std::optional<i64> checked_add(i64 a, i64 b) {
  return narrow(i128{a} + b);
}

std::optional<i64> checked_mul(i64 a, i64 b) {
  return narrow(i128{a} * b);
}

std::optional<i64> mul_div(i64 a, i64 b, i64 divisor) {
  if (divisor == 0) return std::nullopt;
  return narrow(i128{a} * b / divisor);
}

std::optional<i64> mul_div_round(i64 a, i64 b, i64 divisor) {
  if (divisor == 0) return std::nullopt;
  const i128 product = i128{a} * b;
  // Negated in 128 bits, because the lowest i64 has no positive counterpart in 64. Adding half
  // away from zero makes 7 × 1 ÷ 2 into 8 ÷ 2 = 4, and -7 into -4.
  const i128 half = (divisor < 0 ? -i128{divisor} : i128{divisor}) / 2;
  return narrow((product < 0 ? product - half : product + half) / divisor);
}

std::optional<i64> percent_of(i64 amount_minor, i64 rate_bp) {
  return narrow((i128{amount_minor} * rate_bp + bp_per_whole / 2) / bp_per_whole);
}

}  // namespace tessaron
