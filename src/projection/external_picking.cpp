/*
 * Projects the picking of a platform order: who has claimed it, what has been packed or found
 * unavailable, and how that changes the order's total. Claims and bag contents are written
 * separately, so that either can change without the other being supplied.
 */
#include "model/external_picking.h"

#include "projection/projector.h"
#include "projection/stored/guests.h"

namespace tessaron::projection {
namespace {

Result<> pick_claimed(db::Connection& db, const Event& event, const ExternalOrderPickClaimedPayload& claim) {
  return db.upsert(stored::pick_claims, {.external_order_id = claim.external_order_id,
                                         .picker_staff_id = claim.staff_id,
                                         .picker_device_id = claim.device_id,
                                         .claimed_at = event.created_at,
                                         .updated_at = event.created_at});
}

// Each event brings the bag's values as they now stand, not a difference to be added to earlier
// ones.
Result<> pick_updated(db::Connection& db, const Event& event, const ExternalOrderPickUpdatedPayload& bag) {
  return db.upsert(stored::picked_bags, {.external_order_id = bag.external_order_id,
                                         .packed = bag.packed,
                                         .unavailable = bag.unavailable,
                                         .replacements = bag.replacements,
                                         .updated_at = event.created_at});
}

// Clears only the picker and the time of the claim. The row itself stays.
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
  // Adjustments add up: from a total of 5000, deltas of -300 and -200 leave 4500 and a
  // `picked_delta_minor` of -500. Each event must therefore be applied just once per rebuild.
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
