#pragma once

#include "base/result.h"
#include "model/check.h"

/// Bounds on what a till may send. They are far above any real sale, and keep every sum over a venue's
/// history inside 64 bits: a total that overflowed could never be read or closed again.
namespace tessaron::engine {

inline constexpr i64 max_amount_minor = 1'000'000'000'000;
inline constexpr i64 max_guest_count = 9999;
inline constexpr i64 max_line_qty = 9999;

/// Refuses an amount above the bound. `what` names it: "tip".
Result<> require_plausible_amount(std::string_view what, i64 amount_minor);

/// Refuses a count that is given and is not between 1 and the bound.
Result<> require_guest_count(std::optional<i64> guest_count);

/// Refuses a split into more parts than `max_split_parts`.
Result<> require_split_parts(std::size_t parts);

}  // namespace tessaron::engine
