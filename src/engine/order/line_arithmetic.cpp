/*
 * Works out a line's quantity in thousandths and its total in minor units, refusing whatever falls
 * outside the limits. normalize_line_qty picks the rule for measured or for piece goods, and both
 * rules give the same scale, the one line_total_minor divides out again. The refusals at the end
 * keep one wording for an overflow wherever it is noticed.
 */
#include "engine/order/line_arithmetic.h"

#include "base/money.h"
#include "engine/core/limits.h"

namespace tessaron::engine {
namespace {

constexpr i64 max_line_qty_milli = max_line_qty * milli_per_whole;

Result<i64> measured_qty(i64 qty, std::optional<i64> qty_milli) {
  if (qty != 1) return invariant("a measured line is one line: qty must be 1 and qtyMilli the amount");
  if (!qty_milli) return invariant("this item is sold by a measure: qtyMilli is required");
  if (*qty_milli < 1) return invariant("qtyMilli must be positive");
  if (*qty_milli > max_line_qty_milli)
    return invariant("qtyMilli may not exceed {} on one line", max_line_qty_milli);
  return *qty_milli;
}

Result<i64> piece_qty(i64 qty, std::optional<i64> qty_milli) {
  if (qty < 1) return invariant("qty must be positive");
  if (qty > max_line_qty) return invariant("qty may not exceed {} on one line", max_line_qty);
  // Sending qtyMilli for pieces is optional, but it has to agree: qty 3 passes with 3000 or with
  // none.
  if (qty_milli && *qty_milli != qty * milli_per_whole) {
    return invariant("this item is sold by the piece: qtyMilli must be qty × 1000");
  }
  return qty * milli_per_whole;
}

}  // namespace

Result<i64> normalize_line_qty(bool sold_by_measure, i64 qty, std::optional<i64> qty_milli) {
  return sold_by_measure ? measured_qty(qty, qty_milli) : piece_qty(qty, qty_milli);
}

Result<i64> line_total_minor(i64 unit_price_minor, i64 modifier_delta_minor, i64 qty_milli, i64 price_basis) {
  const auto price = checked_add(unit_price_minor, modifier_delta_minor);
  if (!price) return refuse_line_total_overflow();

  // The product may outgrow 64 bits where the total does not, as for a price per ten thousand grams.
  const auto divisor = checked_mul(std::max<i64>(price_basis, 1), milli_per_whole);
  if (!divisor) return invariant("price basis is too large");
  // A basis below 1 counts as 1. With price 250, modifiers 50, 1500 thousandths and basis 1 this
  // is 300 × 1500 / 1000 = 450.
  const auto total_minor = mul_div_round(*price, qty_milli, *divisor);
  if (!total_minor || *total_minor > max_amount_minor || *total_minor < -max_amount_minor) {
    return refuse_line_total_overflow();
  }
  return *total_minor;
}

Failure refuse_line_total_overflow() {
  return invariant("line total is too large to be money");
}

Failure refuse_order_total_overflow() {
  return invariant("order total is too large to be money");
}

}  // namespace tessaron::engine
