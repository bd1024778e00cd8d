#include "base/allocation.h"

#include <numeric>

#include "base/assert.h"
#include "base/money.h"

namespace tessaron {
namespace {

/// Each part cut towards zero, or none when one of them does not fit.
std::optional<std::vector<i128>> proportional_parts(i64 amount_minor, std::span<const i64> weights) {
  const auto total_weight = std::accumulate(weights.begin(), weights.end(), i128{0});
  if (total_weight <= 0) return std::nullopt;
  std::vector<i128> parts;
  for (const auto weight : weights) {
    // Weights of one sign keep each part within the amount; only opposite ones can push it further. The part
    // needs room for the unit that it may be given.
    const i128 part = i128{amount_minor} * weight / total_weight;
    if (!narrow(part - 1) || !narrow(part + 1)) return std::nullopt;
    parts.push_back(part);
  }
  return parts;
}

}  // namespace

std::vector<i64> allocate_proportionally(i64 amount_minor, std::span<const i64> weights) {
  if (weights.empty()) return {};
  const auto parts = proportional_parts(amount_minor, weights)
                         .value_or(std::vector<i128>(weights.size(), amount_minor / std::ssize(weights)));

  // Cutting loses less than one unit a part, so one round hands all of it out.
  i128 leftover = std::accumulate(parts.begin(), parts.end(), i128{amount_minor}, std::minus<>());
  const int unit = leftover > 0 ? 1 : -1;
  std::vector<i64> allocated;
  for (const auto part : parts) {
    const i128 share = leftover == 0 ? 0 : unit;
    leftover -= share;
    allocated.push_back(narrow_known(part + share));
  }
  TESSARON_ASSERT(leftover == 0, "the parts add up to the amount");
  return allocated;
}

}  // namespace tessaron
