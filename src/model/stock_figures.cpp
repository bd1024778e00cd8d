/*
 * Rounds and bounds stock figures in 128 bits, so that the products of 64-bit amounts fit before
 * they are divided.
 */
#include "model/stock_figures.h"

#include <algorithm>

namespace tessaron {

bool in_stock_range(i128 figure) {
  return figure >= -max_stock_figure && figure <= max_stock_figure;
}

i64 clamp_to_stock_range(i128 figure) {
  // The figure is first brought into 64 bits, because clamp needs all three values in one type.
  return std::clamp(saturate(figure), -max_stock_figure, max_stock_figure);
}

i128 divide_half_up(i128 dividend, i128 divisor) {
  // Adding half the divisor first turns truncation into rounding: 7 over 2 becomes (7 + 1) / 2,
  // which is 4.
  return (dividend + divisor / 2) / divisor;
}

i128 pack_share_minor(i64 pack_cost_minor, i64 pack_milli) {
  return divide_half_up(i128{pack_cost_minor} * milli_per_whole, pack_milli);
}

std::optional<i128> delivered_cost_milli(std::optional<i64> unit_cost_minor, std::optional<i64> pack_milli,
                                         std::optional<i64> pack_cost_minor) {
  // An absent pack_milli compares as less than 0, so this also rules out a missing divisor.
  if (pack_cost_minor && pack_milli > 0) {
    // A pack of 6000 for 1000 minor units gives 166667, where pack_share_minor gives 167.
    return divide_half_up(i128{*pack_cost_minor} * milli_per_whole * milli_per_whole, *pack_milli);
  }
  if (unit_cost_minor) return i128{*unit_cost_minor} * milli_per_whole;
  return std::nullopt;
}

}  // namespace tessaron
