/*
 * Holds amounts, guest counts and split sizes to fixed bounds, refusing what lies beyond them and
 * changing nothing.
 */
#include "engine/core/limits.h"

namespace tessaron::engine {

// Only the upper side is bounded: exactly 1'000'000'000'000 passes, and so does a negative amount.
Result<> require_plausible_amount(std::string_view what, i64 amount_minor) {
  if (amount_minor > max_amount_minor) return invariant("{} is too large to be money", what);
  return {};
}

Result<> require_guest_count(std::optional<i64> guest_count) {
  if (!guest_count) return {};
  if (*guest_count < 1) return invariant("guestCount must be positive");
  if (*guest_count > max_guest_count) return invariant("guestCount may not exceed {}", max_guest_count);
  return {};
}

Result<> require_split_parts(std::size_t parts) {
  if (parts > max_split_parts) return invariant("a bill cannot be split more than {} ways", max_split_parts);
  return {};
}

}  // namespace tessaron::engine
