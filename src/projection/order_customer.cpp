/*
 * Keeps the customer on an order's row, along with what the customer changes: the price list and
 * the VAT rates of the lines. Assigning and clearing mirror each other, and both take the new
 * rates from the event.
 */
#include "model/order_customer.h"

#include "projection/projector.h"

namespace tessaron::projection {
namespace {

Result<> set_price_list(db::Connection& db, const std::string& order_id,
                        const std::optional<std::string>& price_list_id) {
  return db.run("UPDATE orders SET price_list_id = ?2 WHERE id = ?1", order_id, price_list_id);
}

Result<> restamp_vat(db::Connection& db, const Event& event, const RestampedLine& line) {
  return db.run("UPDATE order_items SET vat_bp = ?2, vat_bp_natural = ?3, updated_at = ?4 WHERE id = ?1",
                line.order_item_id, line.vat_bp, line.vat_bp_natural, event.created_at);
}

/// The customer's legal names and number stay in the event, where documents read them.
Result<> customer_assigned(db::Connection& db, const Event& event, const std::string& order_id,
                           const OrderCustomerAssignedPayload& payload) {
  // An empty id or display name is stored as NULL, the same state that clearing leaves.
  TRY(db.run(R"sql(
    UPDATE orders SET customer_id = NULLIF(?2, ''), customer_display_name = NULLIF(?3, ''),
                      customer_vat_exempt = ?4, customer_group_id = ?5, updated_at = ?6
     WHERE id = ?1)sql",
             order_id, payload.customer_id, payload.display_name, payload.vat_exempt, payload.group_id,
             event.created_at));
  // The flag tells "no change" from "no list": without it the order keeps its price list, and with
  // it an absent id sets the column to NULL.
  if (payload.price_list_reselected) TRY(set_price_list(db, order_id, payload.price_list_id));
  // Lines that the event does not name keep their rates.
  for (const auto& line : payload.restamped_lines) TRY(restamp_vat(db, event, line));
  return {};
}

Result<> customer_cleared(db::Connection& db, const Event& event, const std::string& order_id,
                          const OrderCustomerClearedPayload& payload) {
  TRY(db.run(R"sql(
    UPDATE orders SET customer_id = NULL, customer_display_name = NULL, customer_vat_exempt = 0,
                      customer_group_id = NULL, updated_at = ?2
     WHERE id = ?1)sql",
             order_id, event.created_at));
  if (payload.price_list_reselected) TRY(set_price_list(db, order_id, payload.price_list_id));
  for (const auto& line : payload.restamped_lines) {
    // Clearing gives only `vat_bp`; `vat_bp_natural` goes in at its default, which overwrites what
    // an assignment had stamped.
    TRY(restamp_vat(db, event, {.order_item_id = line.order_item_id, .vat_bp = line.vat_bp}));
  }
  return {};
}

}  // namespace

Projectors order_customer_projectors() {
  return {on(customer_assigned), on(customer_cleared)};
}

}  // namespace tessaron::projection
