/*
 * Loads an order line for a change and holds the change to its limits. Loading refuses a line that
 * is a share of a split, or whose order is not open or has checks; the line's own status and its
 * discounts are tested by separate calls on the loaded line.
 */
#include "engine/order/editable_line.h"

#include "engine/core/guards.h"

namespace tessaron::engine {

Result<EditableLine> load_editable_line(db::Connection& db, std::string_view line_id) {
  const auto order_status = TRY(db.maybe<OrderStatus>(
      "SELECT o.status FROM order_items oi JOIN orders o ON o.id = oi.order_id WHERE oi.id = ?1", line_id));
  if (!order_status) return not_found("order item {} not found", line_id);
  if (*order_status != OrderStatus::Open)
    return illegal_state("order is {}", json::wire_name<OrderStatus>(*order_status));

  // The query above has shown that the line exists, so a row is expected here.
  auto line = TRY(db.select_one<EditableLine>("FROM order_items oi WHERE oi.id = ?1", line_id));
  if (line.source == share_line_source) {
    return illegal_state("this line is a share of a split bill — undo the split to change it");
  }
  TRY(require_no_checks(db, line.order_id));
  return line;
}

Result<> require_live(const EditableLine& line) {
  if (!is_live_line_status(line.status))
    return illegal_state("item is {}", json::wire_name<LineStatus>(line.status));
  return {};
}

Result<i64> line_discount_total(db::Connection& db, const EditableLine& line) {
  return db.one<i64>(R"(
      SELECT COALESCE(SUM(amount_minor), 0) FROM discounts
      WHERE order_item_id = ?1 AND order_id = ?2 AND removed = 0)",
                     line.id, line.order_id);
}

// Discounts equal to the new total pass: 500 off allows a line of 500 but not one of 499.
Result<> require_discounts_within(db::Connection& db, const EditableLine& line, i64 new_total_minor) {
  const auto discounts_minor = TRY(line_discount_total(db, line));
  if (discounts_minor > new_total_minor) {
    return invariant("line discount of {} exceeds the changed line total {}; remove the discount first",
                     discounts_minor, new_total_minor);
  }
  return {};
}

}  // namespace tessaron::engine
