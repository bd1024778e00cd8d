#include "model/discount.h"

#include "projection/projector.h"

namespace tessaron::projection {
namespace {

Result<> discount_applied(db::Connection& db, const Event& event, const std::string& order_id,
                          const DiscountAppliedPayload& discount) {
  return db.run(R"(
      INSERT INTO discounts (id, order_id, order_item_id, kind, value, amount_minor, reason, staff_id,
                             approved_by_staff_id, approved_permission, created_at)
      VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, CASE WHEN ?9 IS NOT NULL THEN 'order.discount' END, ?10))",
                discount.discount_id, order_id, discount.order_item_id, discount.kind, discount.value,
                discount.amount_minor, discount.reason, discount.applied_by_staff_id,
                discount.approved_by_staff_id, event.created_at);
}

Result<> discount_removed(db::Connection& db, const Event&, const DiscountRemovedPayload& discount) {
  return db.run("UPDATE discounts SET removed = 1 WHERE id = ?1", discount.discount_id);
}

}  // namespace

Projectors discount_projectors() {
  return {on(discount_applied), on(discount_removed)};
}

}  // namespace tessaron::projection
