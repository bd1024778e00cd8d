/*
 * Builds the event that closes an order and returns it for the caller to draft, with the receipt's
 * number, the line costs and whether the master issued the command.
 */
#include "engine/order/closing.h"

#include "db/sync_state.h"
#include "engine/order/receipt_number.h"
#include "engine/stock/stock_stamps.h"
#include "model/device_role.h"

namespace tessaron::engine {

// A command that carries the master's signature as its device counts without a look at the stored
// master id.
Result<bool> is_master_device(db::Connection& db, const Command& command) {
  if (command.device_id == master_signature) return true;
  return TRY(db::read_sync_state(db, db::SyncKey::master_device_id)) == command.device_id;
}

Result<OrderClosedPayload> closing_of(const Context& context, const Command& command,
                                      const std::string& order_id, i64 total_minor) {
  const bool on_master = TRY(is_master_device(context.db, command));
  OrderClosedPayload closed{.total_minor = total_minor,
                            .closed_by_staff_id = command.staff_id,
                            .closed_on_device_id = command.device_id,
                            .closed_on_master = on_master};
  // Without a receipt both fields keep their defaults, so number and series are set together or
  // not at all.
  if (const auto receipt = TRY(receipt_number_for_order(context.db, order_id))) {
    closed.receipt_number = receipt->number;
    closed.receipt_series = receipt->series;
  }
  closed.line_costs = TRY(stamp_line_costs(context.db, order_id));
  return closed;
}

}  // namespace tessaron::engine
