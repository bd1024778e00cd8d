/*
 * Reads the discounts that still count on an order, and builds the payload that carries part of
 * one elsewhere, returning it without recording anything.
 */
#include "engine/split/split_discounts.h"

#include "base/ids.h"

namespace tessaron::engine {

// A missing line makes the subquery NULL, and NULL NOT IN is not true, so the row drops out.
Result<std::vector<LiveDiscount>> live_discounts(db::Connection& db, std::string_view order_id) {
  // A discount whose line is gone is left out, as one on a line that was given away is.
  return db.select<LiveDiscount>(R"(
      FROM discounts d
      WHERE d.order_id = ?1 AND d.removed = 0
        AND (d.order_item_id IS NULL
             OR (SELECT oi.status FROM order_items oi WHERE oi.id = d.order_item_id) NOT IN ('voided', 'comped'))
      ORDER BY d.order_item_id IS NOT NULL, d.created_at, d.id)",
                                 order_id);
}

DiscountAppliedPayload carried_discount(const LiveDiscount& discount, i64 part_minor,
                                        std::optional<std::string> line_id, std::string staff_id) {
  // A part of 250 has 250 as value and as amount, whatever kind the original was.
  return {
      .discount_id = new_id(),
      .order_item_id = std::move(line_id),
      .kind = DiscountKind::Amount,
      .value = part_minor,
      .amount_minor = part_minor,
      .reason = discount.reason,
      .applied_by_staff_id = std::move(staff_id),
      .approved_by_staff_id = discount.approved_by_staff_id,
  };
}

}  // namespace tessaron::engine
