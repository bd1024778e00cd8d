#pragma once

#include "base/result.h"

/// A line's quantity and total, as every way of adding or changing a line works them out.
namespace tessaron::engine {

/// A line's quantity in thousandths: whole pieces, or one line of a measured amount.
Result<i64> normalize_line_qty(bool sold_by_measure, i64 qty, std::optional<i64> qty_milli);

/// Rounds halves away from zero. `price_basis` is how many units of the measure the price buys.
Result<i64> line_total_minor(i64 unit_price_minor, i64 modifier_delta_minor, i64 qty_milli, i64 price_basis);

Failure refuse_line_total_overflow();
Failure refuse_order_total_overflow();

}  // namespace tessaron::engine
