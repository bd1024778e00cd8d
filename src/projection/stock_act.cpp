/*
 * Applies inventory events to the stock tables: deliveries, counts, adjustments, batches, and the
 * reversals of deliveries and batches. Handlers shape the payload into movements and hand them to
 * the ledger. Goods coming in go through book_arrival, which may also set a cost and start a
 * figure, while reversals, adjustments and ingredients go through book_movement. A count writes
 * the figure itself and then records its movement. Reversals add opposite movements and mark the
 * old ones, deleting nothing.
 */
#include "model/stock_act.h"

#include "db/fill.h"
#include "model/stock_figures.h"
#include "projection/projector.h"
#include "projection/stock_ledger.h"

namespace tessaron::projection {
namespace {

Result<> delivery_received(db::Connection& db, const Event& event, const InventoryReceivedPayload& delivery) {
  for (const auto& line : delivery.lines) {
    // The unit's id comes with the fill: nothing below assigns it, and book_arrival needs it.
    auto movement = db::fill<StockMovementView>(line);
    movement.id = line.movement_id;
    movement.kind = StockMoveKind::Receive;
    movement.delta_milli = line.qty_milli;
    movement.reference = delivery.reference;
    movement.receive_id = delivery.receive_id;
    movement.staff_id = delivery.received_by_staff_id;
    const auto& goods = line.goods;
    const auto cost_milli =
        delivered_cost_milli(goods.unit_cost_minor, goods.pack_milli, goods.pack_cost_minor);
    // Must come first, so that a new unit has a row to take the cost and the figure. Lines are
    // booked in turn, so a second line for the same unit is weighed against stock that includes
    // the first.
    TRY(track_stock_unit(db, event, line));
    TRY(book_arrival(db, event, movement, {cost_milli, delivery.costing_policy, "receive"}));
  }
  return {};
}

/// The units' costs stay where the delivery put them.
Result<> delivery_reversed(db::Connection& db, const Event& event,
                           const InventoryReceiveReversedPayload& reversal) {
  for (const auto& line : reversal.lines) {
    TRY(db.run("UPDATE stock_movements SET reversed = 1 WHERE id = ?1", line.reversed_movement_id));
    // A received line of 5000 is taken back as -5000 under a movement id of its own. With 2000
    // left on hand the figure goes to -3000.
    TRY(book_movement(db, event,
                      {.id = line.movement_id,
                       .stock_unit_id = line.stock_unit_id,
                       .kind = StockMoveKind::Reverse,
                       .delta_milli = -line.qty_milli,
                       .note = reversal.note,
                       .reference = reversal.reference,
                       .receive_id = reversal.receive_id,
                       .staff_id = reversal.reversed_by_staff_id}));
  }
  return db.run("UPDATE purchase_receipts SET reversed = 1 WHERE receive_id = ?1", reversal.receive_id);
}

/// What the kitchen holds was not on the shelf to be counted, and will be taken off when its orders close.
Result<> stock_counted(db::Connection& db, const Event& event, const InventoryCountedPayload& count) {
  for (const auto& line : count.lines) {
    TRY(track_stock_unit(db, event, line));
    // A count of 3000 with 500 held sets 3500. The sum is made in i128, so it cannot overflow
    // before it is clamped.
    const auto on_hand_milli = clamp_to_stock_range(i128{line.qty_milli} + line.held_milli.value_or(0));
    // Has to be read before the update, after which the difference would be 0. With 4000 stored
    // and 3500 found the delta is -500. A figure that is still NULL matches no row, so a first
    // count has no delta.
    const auto delta_milli = TRY(db.maybe<i64>(
        "SELECT ?2 - on_hand_milli FROM stock_units WHERE id = ?1 AND on_hand_milli IS NOT NULL",
        line.stock_unit_id, on_hand_milli));
    TRY(db.run("UPDATE stock_units SET on_hand_milli = ?2, counted_at = ?3, updated_at = ?3 WHERE id = ?1",
               line.stock_unit_id, on_hand_milli, event.created_at));
    // Recorded, not booked: the figure is already set, and booking would add the delta a second
    // time.
    TRY(record_movement(db, event,
                        {.id = line.movement_id,
                         .stock_unit_id = line.stock_unit_id,
                         .kind = StockMoveKind::Count,
                         .delta_milli = delta_milli,
                         .counted_milli = line.qty_milli,
                         .held_milli = line.held_milli,
                         .staff_id = count.counted_by_staff_id}));
  }
  return {};
}

Result<> stock_adjusted(db::Connection& db, const Event& event, const InventoryAdjustedPayload& adjustment) {
  // An adjustment does not start a figure: on a unit not yet counted the movement is recorded, but
  // on hand stays NULL.
  return book_movement(db, event,
                       {.id = adjustment.adjustment_id,
                        .stock_unit_id = adjustment.stock_unit_id,
                        .kind = StockMoveKind::Adjust,
                        .delta_milli = adjustment.delta_milli,
                        .reason = std::string(json::wire_name(adjustment.reason)),
                        .note = adjustment.note,
                        .staff_id = adjustment.adjusted_by_staff_id});
}

/// The other side of a made unit's movement: its ingredients go the opposite way.
Result<> book_ingredients(db::Connection& db, const Event& event, const StockMovementView& made,
                          const std::vector<InventoryMadeLine>& lines) {
  // Any kind other than Made is taken as undoing. An ingredient line of 2000 is booked as -2000
  // when making and as 2000 when unmaking.
  const bool making = made.kind == StockMoveKind::Made;
  for (const auto& line : lines) {
    TRY(book_movement(db, event,
                      {.id = line.movement_id,
                       .stock_unit_id = line.stock_unit_id,
                       .kind = making ? StockMoveKind::MadeInto : StockMoveKind::UnmadeInto,
                       .delta_milli = making ? -line.qty_milli : line.qty_milli,
                       .make_id = made.make_id,
                       .reference = made.stock_unit_id,
                       .staff_id = made.staff_id}));
  }
  return {};
}

Result<> batch_made(db::Connection& db, const Event& event, const InventoryMadePayload& batch) {
  auto made = db::fill<StockMovementView>(batch);
  made.id = batch.made_movement_id;
  made.kind = StockMoveKind::Made;
  made.delta_milli = batch.made_milli;
  made.staff_id = batch.made_by_staff_id;
  // The history row holds the cost in whole minor units, so 12500 becomes 13, while book_arrival
  // gets the unrounded figure.
  if (batch.unit_cost_milli)
    made.unit_cost_minor = saturate(divide_half_up(*batch.unit_cost_milli, milli_per_whole));
  TRY(book_ingredients(db, event, made, batch.lines));
  return book_arrival(db, event, made, {batch.unit_cost_milli, batch.costing_policy, "made"});
}

Result<> batch_reversed(db::Connection& db, const Event& event,
                        const InventoryMakeReversedPayload& reversal) {
  // The rows booked below carry the same make_id, so the kinds in the condition keep them out of
  // the marking.
  TRY(db.run("UPDATE stock_movements SET reversed = 1 WHERE make_id = ?1 AND kind IN ('made', 'made_into')",
             reversal.make_id));
  const StockMovementView unmade{.id = reversal.reversal_movement_id,
                                 .stock_unit_id = reversal.stock_unit_id,
                                 .kind = StockMoveKind::Unmade,
                                 .delta_milli = -reversal.made_milli,
                                 .make_id = reversal.make_id,
                                 .note = reversal.note,
                                 .staff_id = reversal.reversed_by_staff_id};
  TRY(book_movement(db, event, unmade));
  return book_ingredients(db, event, unmade, reversal.lines);
}

void rename_legacy_milli_key(json::Value& object, const std::string& whole_key) {
  const auto milli_key = whole_key + "Milli";
  const auto whole = object[whole_key].integer();
  // An event that has the Milli key keeps its value. Otherwise a delta of 2 adds a deltaMilli of
  // 2000 and leaves the old key in place; a product that overflows adds nothing.
  if (!whole || object.find(milli_key)) return;
  if (const auto milli = checked_mul(*whole, milli_per_whole)) object.set(milli_key, *milli);
}

/// Early events counted in whole units, under the same keys without their "Milli".
Projector reading_whole_units(Projector projector) {
  // The capture copies the old apply before the assignment replaces it, so the wrapper calls the
  // original and not itself. The event is taken by value because its payload is changed.
  projector.apply = [apply = projector.apply](db::Connection& db, Event event) {
    rename_legacy_milli_key(event.payload, "delta");
    // Adjustments are wrapped too and have their delta at the top level, so the lines may be
    // missing.
    if (auto* lines = event.payload.find("lines"); lines && lines->array()) {
      for (auto& line : *lines->array()) {
        rename_legacy_milli_key(line, "qty");
        rename_legacy_milli_key(line, "previous");
      }
    }
    return apply(db, event);
  };
  return projector;
}

}  // namespace

Projectors stock_act_projectors() {
  return {
      reading_whole_units(on(delivery_received)),
      reading_whole_units(on(stock_counted)),
      reading_whole_units(on(stock_adjusted)),
      on(delivery_reversed),
      on(batch_made),
      on(batch_reversed),
  };
}

}  // namespace tessaron::projection
