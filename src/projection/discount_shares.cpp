/*
 * Splits a discount in proportion to the lines' net amounts, rounding each share and then handing
 * out the difference so that the shares add up exactly.
 */
#include "projection/discount_shares.h"

#include <numeric>

#include "base/money.h"

namespace tessaron::projection {

std::vector<i64> spread_order_discount(i64 discount_minor, std::span<const i64> nets_minor) {
  std::vector<i64> shares(nets_minor.size());
  const i128 goods = std::accumulate(nets_minor.begin(), nets_minor.end(), i128{0});
  const i128 amount = std::min<i128>(discount_minor, goods);
  if (amount == 0 || goods < 1) return shares;

  std::vector<i128> remainders;
  i128 leftover = amount;
  for (std::size_t index = 0; index < shares.size(); ++index) {
    // The product of two 64-bit amounts may not fit in 64 bits, hence i128.
    const i128 product = amount * nets_minor[index];
    shares[index] = static_cast<i64>(product / goods);
    remainders.push_back(product % goods);
    leftover -= shares[index];
  }

  std::vector<std::size_t> queue(shares.size());
  std::iota(queue.begin(), queue.end(), 0);
  std::ranges::stable_sort(queue, std::greater{}, [&](std::size_t index) { return remainders[index]; });
  // With 10 off nets of 5, 5 and 5, each gets 3 with remainder 5; the leftover 1 goes to the
  // first, giving 4, 3, 3.
  for (auto next = queue.begin(); leftover > 0; --leftover) ++shares[*next++];
  // The share of a negative line was cut upwards, which can leave too much given out.
  for (auto next = queue.rbegin(); leftover < 0; ++leftover) --shares[*next++];
  return shares;
}

}  // namespace tessaron::projection
