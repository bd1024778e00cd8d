/*
 * Records discounts as rows of their own: applying one inserts a row stamped with the order, the
 * approval and the event's time, and removing it only sets a flag.
 */
#include "model/discount.h"

#include "db/fill.h"
#include "projection/projector.h"
#include "projection/stored/orders.h"

namespace tessaron::projection {
namespace {

Result<> discount_applied(db::Connection& db, const Event& event, const std::string& order_id,
                          const DiscountAppliedPayload& discount) {
  auto row = db::fill<stored::Discount>(discount);
  row.id = discount.discount_id;
  row.order_id = order_id;
  stored::approve(row, discount.applied_by_staff_id, Permission::OrderDiscount);
  row.created_at = event.created_at;
  return db.insert(stored::discounts, row);
}

// The row stays, so whoever reads discounts has to look at `removed` to tell which still count.
Result<> discount_removed(db::Connection& db, const Event&, const DiscountRemovedPayload& discount) {
  return db.run("UPDATE discounts SET removed = 1 WHERE id = ?1", discount.discount_id);
}

}  // namespace

Projectors discount_projectors() {
  return {on(discount_applied), on(discount_removed)};
}

}  // namespace tessaron::projection
