#pragma once

#include <optional>

#include "base/types.h"

/// Integer arithmetic for amounts and quantities. A result that does not fit in 64 bits is none.
namespace tessaron {

/// Holds the product of any two amounts.
__extension__ using i128 = __int128;

inline constexpr i64 bp_per_whole = 10'000;
inline constexpr i64 milli_per_whole = 1'000;

std::optional<i64> narrow(i128 value);
std::optional<i64> checked_add(i64 a, i64 b);
std::optional<i64> checked_mul(i64 a, i64 b);

/// A value that its caller has kept in range, such as a part of an amount. One that does not fit breaks an
/// invariant, and saturates where that is only logged.
i64 narrow_known(i128 value);

/// The nearest value that fits, for where a later checked step refuses the absurd amount.
i64 saturate(i128 value);

/// a × b ÷ divisor, cut towards zero. None for a divisor of zero.
std::optional<i64> mul_div(i64 a, i64 b, i64 divisor);

/// a × b ÷ divisor, with halves rounded away from zero. None for a divisor of zero.
std::optional<i64> mul_div_round(i64 a, i64 b, i64 divisor);

/// A rate of an amount, rounded half up: (amount × bp + 5000) ÷ 10000.
std::optional<i64> percent_of(i64 amount_minor, i64 rate_bp);

}  // namespace tessaron
