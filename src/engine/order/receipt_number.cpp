/*
 * Finds an order's receipt number by reading alone: its stored one first, then nothing without a
 * numbering config, then one above the highest in orders.
 */
#include "engine/order/receipt_number.h"

#include "base/money.h"
#include "config/payments.h"

namespace tessaron::engine {

Result<std::optional<ReceiptNumber>> receipt_number_for_order(db::Connection& db, std::string_view order_id) {
  if (auto given = TRY(db.select_first<ReceiptNumber>(
          "FROM orders WHERE id = ?1 AND receipt_number IS NOT NULL", order_id))) {
    return given;
  }

  const auto numbering = TRY(config::receipt_config(db));
  if (!numbering) return std::nullopt;

  const auto highest = TRY(db.one<std::optional<i64>>("SELECT MAX(receipt_number) FROM orders"));
  // The configured start counts while no order has a number. Once 41 is the highest, 42 follows
  // whatever the start is.
  const auto number = highest ? checked_add(*highest, 1) : std::max<i64>(numbering->start, 1);
  if (!number) return invariant("the receipt series has run out of numbers");
  if (numbering->prefix.empty()) return ReceiptNumber{std::nullopt, *number};
  return ReceiptNumber{numbering->prefix, *number};
}

}  // namespace tessaron::engine
