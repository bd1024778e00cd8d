/*
 * Turns an order's ordinal within its day into a shuffled pickup number. The orders already
 * numbered are counted, and the next ordinal is multiplied by a stride that a hash of the date
 * picks.
 */
#include "queries/order_number.h"

#include <array>

namespace tessaron::queries {
namespace {

/// None shares a factor with 900 or 9000, so stepping by one visits every number before it repeats.
constexpr std::array<i64, 16> strides = {137, 173, 211, 257, 283, 331, 373, 419,
                                         479, 523, 557, 631, 659, 701, 743, 787};

u64 fnv1a(std::string_view text) {
  u64 hash = 14695981039346656037U;
  for (const unsigned char byte : text) hash = (hash ^ byte) * 1099511628211U;
  return hash;
}

}  // namespace

i64 order_number_of(std::string_view business_date, i64 ordinal) {
  const i64 stride = strides[fnv1a(business_date) % strides.size()];
  // With stride 137, ordinal 1 gives 237, ordinal 7 gives 100 + 959 % 900 = 159, and ordinal 900
  // gives 100.
  if (ordinal <= 900) return 100 + ordinal * stride % 900;
  return 1000 + (ordinal - 900) * stride % 9000;
}

Result<i64> next_order_number(db::Connection& db, std::string_view business_date) {
  const auto numbered = TRY(db.one<i64>(
      "SELECT COUNT(*) FROM orders WHERE business_date = ?1 AND order_number IS NOT NULL", business_date));
  return order_number_of(business_date, numbered + 1);
}

}  // namespace tessaron::queries
