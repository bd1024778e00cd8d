#include "base/allocation.h"

#include <numeric>

#include "base/money.h"

namespace tessaron {

std::vector<i64> allocate_proportionally(i64 amount_minor, std::span<const i64> weights) {
  if (weights.empty()) return {};
  const auto total_weight = std::accumulate(weights.begin(), weights.end(), i128{0});

  std::vector<i64> parts;
  i128 leftover = amount_minor;
  for (const auto weight : weights) {
    const i128 part =
        total_weight > 0 ? i128{amount_minor} * weight / total_weight : amount_minor / std::ssize(weights);
    parts.push_back(static_cast<i64>(part));
    leftover -= part;
  }

  // Cutting loses less than one unit a part, so one round hands all of it out.
  const int unit = leftover > 0 ? 1 : -1;
  for (auto& part : parts) {
    if (leftover == 0) break;
    part += unit;
    leftover -= unit;
  }
  return parts;
}

}  // namespace tessaron
