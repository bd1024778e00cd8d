/*
 * Turns the events of an order's life into its row in `orders`, with its charges, its write-off
 * and the reservation seated on it. The status written here decides whether the order's lines
 * reserve stock, so handlers that end or reopen an order must also settle the shelf. They do it in
 * a fixed order: read who holds stock, change the status, then move the goods by comparing the two
 * states. A void moves no goods and leaves that comparison to a wrapper.
 */
#include "model/order.h"

#include "db/fill.h"
#include "projection/lookups.h"
#include "projection/order_stock.h"
#include "projection/projector.h"
#include "projection/stored/orders.h"

namespace tessaron::projection {
namespace {

Result<> insert_charge(db::Connection& db, const Event& event, const std::string& order_id,
                       const StampedCharge& charge) {
  auto row = db::fill<stored::OrderCharge>(charge);
  row.order_id = order_id;
  // The row names this amount and the flag below differently from the event, so they are set by
  // hand.
  row.amount_config_minor = charge.amount_minor;
  row.applies_to_fixed = charge.applies_to_fixed_charges;
  row.created_at = event.created_at;
  return db.insert(stored::order_charges, row);
}

Result<> order_opened(db::Connection& db, const Event& event, const std::string& order_id,
                      const OrderOpenedPayload& order) {
  auto row = db::fill<stored::Order>(order);
  row.id = order_id;
  // Later events may come on another business day; order_business_date reads this one back for
  // them, as a write-off does.
  row.business_date = event.business_date;
  row.status = "open";
  row.opened_at = row.created_at = row.updated_at = event.created_at;
  // An order that names no source counts as taken at the till.
  row.source = order.source.value_or(OrderSource::Pos);
  TRY(db.insert(stored::orders, row));
  for (const auto& charge : order.charges) TRY(insert_charge(db, event, order_id, charge));
  return {};
}

Result<> order_updated(db::Connection& db, const Event& event, const std::string& order_id,
                       const OrderUpdatedPayload& patch) {
  // A field that the patch lacks keeps its value: a patch with only a guest count of 4 changes
  // that and `updated_at`. So NULL cannot clear a field here, whereas an empty text is a value and
  // replaces the old one.
  return db.run(R"sql(
    UPDATE orders SET table_id = COALESCE(?2, table_id), tab_name = COALESCE(?3, tab_name),
                      guest_count = COALESCE(?4, guest_count), note = COALESCE(?5, note),
                      brand = COALESCE(?6, brand), updated_at = ?7
     WHERE id = ?1)sql",
                order_id, patch.seating.table_id, patch.seating.tab_name, patch.seating.guest_count,
                patch.seating.note, patch.brand, event.created_at);
}

Result<> order_transferred(db::Connection& db, const Event& event, const std::string& order_id,
                           const OrderTransferredPayload& payload) {
  return db.run("UPDATE orders SET served_by_staff_id = ?2, updated_at = ?3 WHERE id = ?1", order_id,
                payload.to_staff_id, event.created_at);
}

/// The row holds the latest check; the log holds every one.
Result<> order_age_verified(db::Connection& db, const Event& event, const std::string& order_id,
                            const OrderAgeVerifiedPayload& check) {
  return db.run(R"sql(
    UPDATE orders SET age_verified_at = ?2, age_verified_method = ?3, age_verified_min = ?4,
                      age_verified_by_staff_id = ?5, updated_at = ?2
     WHERE id = ?1)sql",
                order_id, event.created_at, check.method, check.minimum_age, check.verified_by_staff_id);
}

Result<> order_charge_removed(db::Connection& db, const Event& event, const std::string& order_id,
                              const OrderChargeRemovedPayload& payload) {
  // The charge is marked and its row kept, so whoever sums an order's charges has to look at
  // `removed`.
  TRY(db.run("UPDATE order_charges SET removed = 1 WHERE order_id = ?1 AND charge_id = ?2", order_id,
             payload.charge_id));
  return db.run("UPDATE orders SET updated_at = ?2 WHERE id = ?1", order_id, event.created_at);
}

Result<> order_closed(db::Connection& db, const Event& event, const std::string& order_id,
                      const OrderClosedPayload& payload) {
  // Must be read before the status changes, since deplete_order_stock lets go only of orders whose
  // holding differs from this. Take a lone order for 2000 of a unit with 10000 on hand and 2000
  // reserved: closing leaves 8000 and 0. Read after the update, nothing would seem to have turned,
  // and the 2000 would stay reserved.
  const auto holders = TRY(stock_holders_around(db, order_id));
  // A close without a receipt number or series keeps the one from an earlier close.
  TRY(db.run(R"sql(
    UPDATE orders SET status = 'closed', closed_by_staff_id = ?2, closed_at = ?3, updated_at = ?3,
                      receipt_number = COALESCE(?4, receipt_number),
                      receipt_series = COALESCE(?5, receipt_series)
     WHERE id = ?1)sql",
             order_id, payload.closed_by_staff_id, event.created_at, payload.receipt_number,
             payload.receipt_series));
  // Runs after the status update, because it reads the new status to find which orders have
  // stopped reserving.
  TRY(deplete_order_stock(db, event, order_id, payload.line_costs, holders));
  // Only a party still seated is completed; a reservation in another status stays as it is.
  return db.run(
      "UPDATE reservations SET status = 'completed', updated_at = ?2 WHERE order_id = ?1 AND status = 'seated'",
      order_id, event.created_at);
}

/// The receipt number stays, so that closing again leaves no gap in the series.
Result<> order_reopened(db::Connection& db, const Event& event, const std::string& order_id,
                        const OrderReopenedPayload&) {
  // Read while the order is still closed, so that restore_order_stock sees it begin to reserve
  // again. That call also puts the goods back on hand and clears the stamped costs of the lines.
  const auto holders = TRY(stock_holders_around(db, order_id));
  TRY(db.run(R"sql(
    UPDATE orders SET status = 'open', closed_by_staff_id = NULL, closed_at = NULL, updated_at = ?2
     WHERE id = ?1)sql",
             order_id, event.created_at));
  return restore_order_stock(db, event, order_id, holders);
}

/// A party that was seated on the order is booked again, and free to be seated on another.
Result<> order_voided(db::Connection& db, const Event& event, const std::string& order_id,
                      const OrderVoidedPayload&) {
  // Nothing leaves the shelf for a voided order. The wrapper in order_projectors reads the holders
  // around this update and lets the reserved goods go.
  TRY(db.run("UPDATE orders SET status = 'voided', updated_at = ?2 WHERE id = ?1", order_id,
             event.created_at));
  return db.run(R"sql(
    UPDATE reservations SET status = 'booked', order_id = NULL, updated_at = ?2
     WHERE order_id = ?1 AND status = 'seated')sql",
                order_id, event.created_at);
}

/// The loss falls on the day the food went out, not on the day of the decision.
Result<> order_written_off(db::Connection& db, const Event& event, const std::string& order_id,
                           const OrderWrittenOffPayload& payload) {
  const auto business_date = TRY(order_business_date(db, order_id, event));
  auto row = db::fill<stored::WriteOff>(payload);
  row.id = payload.write_off_id;
  row.order_id = order_id;
  row.business_date = business_date;
  stored::approve(row, payload.written_off_by_staff_id, Permission::OrderWriteOff);
  row.created_at = event.created_at;
  TRY(db.insert(stored::write_offs, row));
  // The same sequence as for a close: holders, then status, then stock. A write-off takes the
  // goods off the shelf just as a sale does.
  const auto holders = TRY(stock_holders_around(db, order_id));
  // The closing fields are filled as by a close, so a reopening clears them in the same way. No
  // receipt number is given.
  TRY(db.run(R"sql(
    UPDATE orders SET status = 'written_off', closed_by_staff_id = ?2, closed_at = ?3, updated_at = ?3
     WHERE id = ?1)sql",
             order_id, payload.written_off_by_staff_id, event.created_at));
  return deplete_order_stock(db, event, order_id, payload.line_costs, holders);
}

}  // namespace

// Closing, reopening and writing off are not wrapped, because they read the holders themselves and
// pass them on to the stock calls. Wrapping them too would move the reserved figures twice.
Projectors order_projectors() {
  return {
      on(order_opened),
      on(order_updated),
      on(order_transferred),
      on(order_age_verified),
      on(order_charge_removed),
      on(order_closed),
      on(order_reopened),
      reserving_order_stock(on(order_voided)),
      on(order_written_off),
      log_only<OrderBillRequestedPayload>(),
      log_only<ReceiptPrintedPayload>(),
  };
}

}  // namespace tessaron::projection
