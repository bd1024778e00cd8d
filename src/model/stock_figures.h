#pragma once

#include "base/money.h"

/// The arithmetic of quantities and costs that the handlers and the stock ledger have to agree on.
namespace tessaron {

/// 2^53 − 1, the largest integer that the front end holds exactly. No stock figure goes beyond it.
inline constexpr i64 max_stock_figure = 9'007'199'254'740'991;

bool in_stock_range(i128 figure);

/// The nearest figure in range, for selling, which stock never holds up.
i64 clamp_to_stock_range(i128 figure);

/// For a positive divisor.
i128 divide_half_up(i128 dividend, i128 divisor);

/// What one whole unit out of a pack costs, in minor units.
i128 pack_share_minor(i64 pack_cost_minor, i64 pack_milli);

/// What one whole unit of a delivery cost, in thousandths of a minor unit. The pack's price goes first: it
/// keeps the fraction that a price per unit has lost.
std::optional<i128> delivered_cost_milli(std::optional<i64> unit_cost_minor, std::optional<i64> pack_milli,
                                         std::optional<i64> pack_cost_minor);

}  // namespace tessaron
