/*
 * Books a delivery and takes one back, each as a single event that belongs to no order. Receiving
 * leaves the event to receipt_of, while reversing reads the delivery's movements back by their
 * receive_id and answers each with a line of its own. Both handlers ask for the inventory writer
 * before they decode the payload.
 */
#include "engine/stock/goods_received.h"

#include "base/ids.h"
#include "base/text.h"
#include "engine/stock/stock_guards.h"

namespace tessaron::engine {
namespace {

Result<Drafts> receive_delivery(const Context& context, const Command& command) {
  TRY(require_inventory_writer(context));
  const auto payload = TRY(decode<InventoryReceivePayload>(command));
  const auto receipt = TRY(receipt_of(context, payload));
  return drafts(no_order, receipt);
}

/// Takes back a whole delivery that was booked in error.
Result<Drafts> reverse_delivery(const Context& context, const Command& command) {
  TRY(require_inventory_writer(context));
  const auto payload = TRY(decode<InventoryUnreceivePayload>(command));
  const auto received =
      TRY(booked_movements(context.db, "receive_id = ?1 AND kind = 'receive'", payload.receive_id));
  // Has to come before received.front() is read, which needs at least one movement.
  TRY(require_reversible(received, "delivery"));

  InventoryReceiveReversedPayload reversal{.receive_id = payload.receive_id,
                                           .reference = received.front().reference,
                                           .note = non_blank(payload.note),
                                           .reversed_by_staff_id = command.staff_id};
  ShelfForecast shelf(context.db);
  for (const auto& movement : received) {
    // The shelf moves by the opposite of what was booked, but the line keeps the booked sign: a
    // receipt of 6000 moves the shelf by -6000 and is written as 6000.
    TRY(shelf.move(movement.stock_unit_id, -movement.delta_milli));
    reversal.lines.push_back({.movement_id = new_id(),
                              .reversed_movement_id = movement.id,
                              .stock_unit_id = movement.stock_unit_id,
                              .qty_milli = movement.delta_milli});
  }
  return drafts(no_order, reversal);
}

}  // namespace

Routes stock_receipt_routes() {
  return {route<InventoryReceivePayload>(receive_delivery),
          route<InventoryUnreceivePayload>(reverse_delivery)};
}

}  // namespace tessaron::engine
