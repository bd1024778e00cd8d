#include "projection/order_stock.h"

#include <ranges>

#include "projection/stock_ledger.h"
#include "projection/stock_use.h"

namespace tessaron::projection {
namespace {

/// For the units that `named` has an entry for. An archived unit holds nothing until it is tracked again.
Result<> recompute_reserved(db::Connection& db, const Event& event, const StockAmounts& named) {
  if (named.empty()) return {};
  const auto reserved = TRY(reserved_stock_by_unit(db));
  for (const auto& unit_id : std::views::keys(named)) {
    TRY(db.run(
        "UPDATE stock_units SET reserved_milli = ?2, updated_at = ?3 WHERE id = ?1 AND archived_at IS NULL",
        unit_id, amount_of(reserved, unit_id), event.created_at));
  }
  return {};
}

enum class Direction { OffTheShelf, BackOnTheShelf };

Result<> move_order_stock(db::Connection& db, const Event& event, std::string_view order_id,
                          Direction direction) {
  const auto goods = TRY(stock_of_order(db, order_id));
  for (const auto& [unit_id, qty_milli] : goods) {
    TRY(move_on_hand(db, event, unit_id, direction == Direction::OffTheShelf ? -qty_milli : qty_milli));
  }
  return recompute_reserved(db, event, goods);
}

}  // namespace

Projector reserving_stock(Projector projector) {
  projector.apply = [change_line = projector.apply](db::Connection& db, const Event& event) -> Result<> {
    const auto line_id = event.payload["orderItemId"].string_or();
    auto named = TRY(stock_of_line(db, line_id));
    TRY(change_line(db, event));
    named.merge(TRY(stock_of_line(db, line_id)));
    return recompute_reserved(db, event, named);
  };
  return projector;
}

Result<> refresh_reserved_stock(db::Connection& db, const Event& event, std::string_view unit_id) {
  return recompute_reserved(db, event, {{std::string(unit_id), 0}});
}

Result<> release_order_stock(db::Connection& db, const Event& event, std::string_view order_id) {
  const auto goods = TRY(stock_of_order(db, order_id));
  return recompute_reserved(db, event, goods);
}

Result<> deplete_order_stock(db::Connection& db, const Event& event, const std::string& order_id,
                             std::span<const LineCost> line_costs) {
  for (const auto& line : line_costs) {
    TRY(db.run("UPDATE order_items SET cost_minor = ?2, cost_stamped = 1 WHERE id = ?1", line.order_item_id,
               line.cost_minor));
  }
  const auto settled = TRY(orders_settled_with(db, order_id));
  for (const auto& id : settled) TRY(move_order_stock(db, event, id, Direction::OffTheShelf));
  return {};
}

Result<> restore_order_stock(db::Connection& db, const Event& event, const std::string& order_id) {
  const auto unsettled = TRY(orders_settled_with(db, order_id));
  for (const auto& id : unsettled) {
    TRY(db.run("UPDATE order_items SET cost_minor = NULL, cost_stamped = 0 WHERE order_id = ?1", id));
    TRY(move_order_stock(db, event, id, Direction::BackOnTheShelf));
  }
  return {};
}

Result<> waste_voided_line(db::Connection& db, const Event& event, const ItemVoidedPayload& voided) {
  const auto order_reference = TRY(db.maybe<std::string>(R"(
      SELECT '#' || o.order_number || COALESCE('-' || o.order_number_suffix, '')
      FROM order_items oi JOIN orders o ON o.id = oi.order_id WHERE oi.id = ?1 AND o.order_number IS NOT NULL)",
                                                         voided.order_item_id));
  const auto goods = TRY(stock_of_line(db, voided.order_item_id));
  for (const auto& [unit_id, qty_milli] : goods) {
    const bool tracked = TRY(move_on_hand(db, event, unit_id, -qty_milli));
    if (!tracked) continue;
    TRY(record_movement(db, event,
                        {.id = voided.void_id + ":" + unit_id,
                         .stock_unit_id = unit_id,
                         .kind = StockMoveKind::Void,
                         .delta_milli = -qty_milli,
                         .reason = "waste",
                         .note = voided.reason,
                         .reference = order_reference,
                         .staff_id = voided.voided_by_staff_id}));
  }
  return {};
}

Result<> restock_returned_goods(db::Connection& db, const Event& event, std::string_view order_id,
                                const ReturnAppliedPayload& goods) {
  const auto order_number = TRY(db.maybe<std::string>(
      "SELECT CAST(order_number AS TEXT) FROM orders WHERE id = ?1 AND order_number IS NOT NULL", order_id));
  for (const auto& line : goods.lines) {
    for (const auto& entry : line.restocked) {
      TRY(book_movement(db, event,
                        {.id = entry.movement_id,
                         .stock_unit_id = entry.stock_unit_id,
                         .kind = StockMoveKind::Return,
                         .delta_milli = entry.qty_milli,
                         .note = goods.reason,
                         .reference = order_number,
                         .staff_id = goods.returned_by_staff_id}));
    }
  }
  return {};
}

}  // namespace tessaron::projection
