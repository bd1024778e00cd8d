#include "model/split.h"

#include "projection/order_stock.h"
#include "projection/projector.h"
#include "projection/stored/orders.h"

namespace tessaron::projection {
namespace {

Result<> set_order_status(db::Connection& db, const Event& event, const std::string& order_id,
                          std::string_view status) {
  return db.run("UPDATE orders SET status = ?2, updated_at = ?3 WHERE id = ?1", order_id, status,
                event.created_at);
}

Result<> order_split_into_orders(db::Connection& db, const Event& event, const std::string& order_id,
                                 const OrderSplitIntoOrdersPayload&) {
  return set_order_status(db, event, order_id, "split");
}

Result<> order_split_undone(db::Connection& db, const Event& event, const std::string& order_id,
                            const OrderSplitUndonePayload& undone) {
  for (const auto& child_id : undone.child_order_ids) TRY(set_order_status(db, event, child_id, "unsplit"));
  return set_order_status(db, event, order_id, "open");
}

Result<> item_share_added(db::Connection& db, const Event& event, const std::string& order_id,
                          const ItemShareAddedPayload& share) {
  return db.insert(stored::order_items, {.id = share.order_item_id,
                                         .order_id = order_id,
                                         .catalog_item_id = "share",
                                         .brand = share.brand,
                                         .name = share.name,
                                         .qty = 1,
                                         .unit_price_minor = share.amount_minor,
                                         .line_total_minor = share.amount_minor,
                                         .status = LineStatus::NoKitchen,
                                         .source = "share",
                                         .vat_bp = share.vat_bp,
                                         .created_at = event.created_at,
                                         .updated_at = event.created_at});
}

/// The amount follows the pieces in proportion, so a weighed line, which is one piece, keeps its weight.
Result<> resize_line(db::Connection& db, const Event& event, const std::string& line_id, i64 qty,
                     i64 total_minor) {
  return db.run(R"(
      UPDATE order_items
      SET qty = ?2, qty_milli = COALESCE(qty_milli, qty * 1000) * ?2 / qty, line_total_minor = ?3, updated_at = ?4
      WHERE id = ?1)",
                line_id, qty, total_minor, event.created_at);
}

Result<> move_whole_line(db::Connection& db, const Event& event, const ItemTransferredPayload& move) {
  TRY(resize_line(db, event, move.order_item_id, move.qty, move.line_total_minor));
  return db.run("UPDATE order_items SET order_id = ?2 WHERE id = ?1", move.order_item_id, move.to_order_id);
}

/// The pieces become a copy of their line, down to its place on the kitchen's tickets.
Result<> move_part_of_line(db::Connection& db, const Event& event, const ItemTransferredPayload& move,
                           const std::string& new_line_id) {
  TRY(db.run(R"(
      INSERT INTO order_items (id, order_id, qty, qty_milli, line_total_minor, status, created_at, updated_at,
                               catalog_item_id, brand, name, name_i18n, measure, price_basis, unit_price_minor,
                               daypart, course, seat, note, to_go, source, prep_area, vat_bp, vat_bp_natural,
                               stock_components)
      SELECT ?2, ?3, ?4, COALESCE(qty_milli, qty * 1000) * ?4 / qty, ?5, ?6, ?7, ?7,
             catalog_item_id, brand, name, name_i18n, measure, price_basis, unit_price_minor,
             daypart, course, seat, note, to_go, source, prep_area, vat_bp, vat_bp_natural, stock_components
      FROM order_items WHERE id = ?1)",
             move.order_item_id, new_line_id, move.to_order_id, move.qty, move.line_total_minor, move.status,
             event.created_at));
  // The copies' ids are derived, so that every device and every replay makes the same, in the same order.
  TRY(db.run(R"(
      INSERT INTO order_item_modifiers (id, order_item_id, modifier_group_id, modifier_id, name,
                                        price_delta_minor, kind, stock_components, created_at)
      SELECT ?2 || ':' || id, ?2, modifier_group_id, modifier_id, name, price_delta_minor, kind,
             stock_components, created_at
      FROM order_item_modifiers WHERE order_item_id = ?1)",
             move.order_item_id, new_line_id));
  TRY(db.run(R"(
      INSERT INTO kds_ticket_items (ticket_id, order_item_id, kitchen_state, started_at, ready_at, served_at)
      SELECT ticket_id, ?2, kitchen_state, started_at, ready_at, served_at
      FROM kds_ticket_items WHERE order_item_id = ?1)",
             move.order_item_id, new_line_id));
  return resize_line(db, event, move.order_item_id, move.remaining_qty, move.remaining_total_minor);
}

/// Folds a line into its twin, and leaves no row pointing at the one that goes.
Result<> merge_line(db::Connection& db, const Event& event, const ItemTransferredPayload& move,
                    const std::string& target_id) {
  TRY(db.run(R"(
      UPDATE order_items
      SET qty = qty + ?2, qty_milli = COALESCE(qty_milli, qty * 1000) * (qty + ?2) / qty,
          line_total_minor = line_total_minor + ?3, updated_at = ?4
      WHERE id = ?1)",
             target_id, move.qty, move.line_total_minor, event.created_at));
  TRY(db.run("UPDATE discounts SET order_item_id = ?2 WHERE order_item_id = ?1", move.order_item_id,
             target_id));
  TRY(db.run("DELETE FROM kds_ticket_items WHERE order_item_id = ?1", move.order_item_id));
  return db.run("DELETE FROM order_items WHERE id = ?1", move.order_item_id);
}

Result<> item_transferred(db::Connection& db, const Event& event, const ItemTransferredPayload& move) {
  if (move.merge_into_order_item_id) return merge_line(db, event, move, *move.merge_into_order_item_id);
  if (move.new_order_item_id) return move_part_of_line(db, event, move, *move.new_order_item_id);
  return move_whole_line(db, event, move);
}

}  // namespace

Projectors split_projectors() {
  return {on(order_split_into_orders), on(order_split_undone), on(item_share_added),
          reserving_stock(on(item_transferred))};
}

}  // namespace tessaron::projection
