#include "model/discount.h"

#include "projection/projector.h"
#include "projection/stored/approval.h"
#include "projection/stored/orders.h"

namespace tessaron::projection {
namespace {

Result<> discount_applied(db::Connection& db, const Event& event, const std::string& order_id,
                          const DiscountAppliedPayload& discount) {
  return db.insert(stored::discounts, {.id = discount.discount_id,
                                       .order_id = order_id,
                                       .order_item_id = discount.order_item_id,
                                       .kind = discount.kind,
                                       .value = discount.value,
                                       .amount_minor = discount.amount_minor,
                                       .reason = discount.reason,
                                       .staff_id = discount.applied_by_staff_id,
                                       .approved_by_staff_id = discount.approved_by_staff_id,
                                       .approved_permission = stored::approved_under(
                                           discount.approved_by_staff_id, "order.discount"),
                                       .created_at = event.created_at});
}

Result<> discount_removed(db::Connection& db, const Event&, const DiscountRemovedPayload& discount) {
  return db.run("UPDATE discounts SET removed = 1 WHERE id = ?1", discount.discount_id);
}

}  // namespace

Projectors discount_projectors() {
  return {on(discount_applied), on(discount_removed)};
}

}  // namespace tessaron::projection
