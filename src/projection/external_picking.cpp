#include "model/external_picking.h"

#include "projection/projector.h"

namespace tessaron::projection {
namespace {

Result<> pick_claimed(db::Connection& db, const Event& event, const ExternalOrderPickClaimedPayload& claim) {
  return db.run(R"sql(
    INSERT INTO external_order_picking (external_order_id, picker_staff_id, picker_device_id, claimed_at, updated_at)
    VALUES (?1, ?2, ?3, ?4, ?4)
    ON CONFLICT DO UPDATE SET picker_staff_id = ?2, picker_device_id = ?3, claimed_at = ?4, updated_at = ?4)sql",
                claim.external_order_id, claim.staff_id, claim.device_id, event.created_at);
}

Result<> pick_updated(db::Connection& db, const Event& event, const ExternalOrderPickUpdatedPayload& bag) {
  return db.run(R"sql(
    INSERT INTO external_order_picking (external_order_id, packed, unavailable, replacements, updated_at)
    VALUES (?1, ?2, ?3, ?4, ?5)
    ON CONFLICT DO UPDATE SET packed = ?2, unavailable = ?3, replacements = ?4, updated_at = ?5)sql",
                bag.external_order_id, json::to_text(bag.packed), json::to_text(bag.unavailable),
                json::to_text(bag.replacements), event.created_at);
}

Result<> pick_released(db::Connection& db, const Event& event,
                       const ExternalOrderPickReleasedPayload& release) {
  return db.run(R"sql(
    UPDATE external_order_picking
       SET picker_staff_id = NULL, picker_device_id = NULL, claimed_at = NULL, updated_at = ?2
     WHERE external_order_id = ?1)sql",
                release.external_order_id, event.created_at);
}

Result<> basket_adjusted(db::Connection& db, const Event& event,
                         const ExternalOrderBasketAdjustedPayload& basket) {
  return db.run(R"sql(
    UPDATE external_orders
       SET total_minor = total_minor + ?2, picked_delta_minor = COALESCE(picked_delta_minor, 0) + ?2, updated_at = ?3
     WHERE id = ?1)sql",
                basket.external_order_id, basket.delta_minor, event.created_at);
}

}  // namespace

Projectors external_picking_projectors() {
  return {on(pick_claimed), on(pick_updated), on(pick_released), on(basket_adjusted)};
}

}  // namespace tessaron::projection
