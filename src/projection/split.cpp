#include "model/split.h"

#include <algorithm>

#include "base/text.h"
#include "db/connection.h"

#include "projection/order_stock.h"
#include "projection/projector.h"
#include "projection/stored/kitchen.h"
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

/// What a copy of a row writes into one column, where it is not the column of the row copied.
struct Taken {
  std::string_view column;
  std::string_view expression;
};

/// `INSERT … SELECT` that copies the rows of `table` that `where` picks: each column of the table's records
/// is copied as it is, unless `taken` says otherwise or `left` leaves it to its default, and so are the
/// columns of `also`, which the records do not write. A field added to a record is copied with the rest.
std::string copy_rows_sql(const db::TableRecord& table, std::initializer_list<Taken> taken,
                          std::initializer_list<std::string_view> left,
                          std::initializer_list<std::string_view> also, std::string_view where) {
  std::vector<std::string> columns;
  std::vector<std::string> values;
  const auto add = [&](std::string_view column) {
    if (std::ranges::find(left, column) != left.end()) return;
    if (std::ranges::find(columns, db::quote_identifier(column)) != columns.end()) return;
    const auto given = std::ranges::find(taken, column, &Taken::column);
    columns.push_back(db::quote_identifier(column));
    values.push_back(given == taken.end() ? db::quote_identifier(column) : std::string(given->expression));
  };
  for (const json::TypeRef record : {table.beside, table.record}) {
    if (!record) continue;
    for (const auto& field : record().fields) {
      if (!field.has(json::Computed)) add(db::column_of(field));
    }
  }
  for (const auto column : also) add(column);
  return fmt::format("INSERT INTO {0} ({1}) SELECT {2} FROM {0} WHERE {3}", db::quote_identifier(table.table),
                     join(columns, ", "), join(values, ", "), where);
}

/// The pieces become a copy of their line, down to its place on the kitchen's tickets.
Result<> move_part_of_line(db::Connection& db, const Event& event, const ItemTransferredPayload& move,
                           const std::string& new_line_id) {
  // A platform's id names one line only, and a cost is stamped when the order ends.
  static const auto copy_line = copy_rows_sql(stored::order_items,
                                              {{"id", "?2"},
                                               {"order_id", "?3"},
                                               {"qty", "?4"},
                                               {"qty_milli", "COALESCE(qty_milli, qty * 1000) * ?4 / qty"},
                                               {"line_total_minor", "?5"},
                                               {"status", "?6"},
                                               {"created_at", "?7"},
                                               {"updated_at", "?7"}},
                                              {"external_id", "cost_minor"}, {}, "id = ?1");
  TRY(db.run(copy_line, move.order_item_id, new_line_id, move.to_order_id, move.qty, move.line_total_minor,
             move.status, event.created_at));
  // The copies' ids are derived, so that every device and every replay makes the same, in the same order.
  static const auto copy_modifiers =
      copy_rows_sql(stored::order_item_modifiers, {{"id", "?2 || ':' || id"}, {"order_item_id", "?2"}}, {},
                    {}, "order_item_id = ?1");
  TRY(db.run(copy_modifiers, move.order_item_id, new_line_id));
  // The kitchen's stamps are written as a dish moves on, not by the ticket's record.
  static const auto copy_ticket_items =
      copy_rows_sql(stored::kitchen_ticket_items, {{"order_item_id", "?2"}}, {},
                    {"started_at", "ready_at", "served_at"}, "order_item_id = ?1");
  TRY(db.run(copy_ticket_items, move.order_item_id, new_line_id));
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
  return {reserving_order_stock(on(order_split_into_orders)), reserving_order_stock(on(order_split_undone)),
          on(item_share_added), reserving_stock(on(item_transferred))};
}

}  // namespace tessaron::projection
