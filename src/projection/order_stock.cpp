#include "projection/order_stock.h"

#include <limits>
#include <ranges>

#include "model/stock_figures.h"
#include "projection/order_tally.h"
#include "projection/stock_ledger.h"
#include "projection/stock_use.h"

namespace tessaron::projection {
namespace {

Result<> sum_reserved_afresh(db::Connection& db, const Event& event, std::string_view unit_id) {
  return db.run(
      "UPDATE stock_units SET reserved_milli = ?2, updated_at = ?3 WHERE id = ?1 AND archived_at IS NULL",
      unit_id, TRY(reserved_stock_of_unit(db, unit_id)), event.created_at);
}

/// Moves each unit that `named` has by what `change` has for it, and stamps it. An archived unit holds
/// nothing until it is tracked again.
Result<> change_reserved(db::Connection& db, const Event& event, const StockAmounts& named,
                         const StockAmounts& change) {
  static constexpr std::string_view move = R"(
      UPDATE stock_units SET reserved_milli = reserved_milli + ?2, updated_at = ?3
      WHERE id = ?1 AND archived_at IS NULL AND abs(reserved_milli) < ?4 AND abs(reserved_milli + ?2) < ?4)";
  for (const auto& unit_id : std::views::keys(named)) {
    const auto moved =
        TRY(db.run_counting(move, unit_id, amount_of(change, unit_id), event.created_at, max_stock_figure));
    // At the edge of the range the sum is clamped on its way, row by row, so only a fresh one says the same.
    if (moved == 0 &&
        TRY(db.exists("SELECT 1 FROM stock_units WHERE id = ?1 AND archived_at IS NULL", unit_id))) {
      TRY(sum_reserved_afresh(db, event, unit_id));
    }
  }
  return {};
}

/// The lines that an event of a line changes the stamped stock of.
std::vector<std::string> lines_changed(const Event& event) {
  std::vector<std::string> lines;
  for (const auto* key : {"orderItemId", "mergeIntoOrderItemId", "newOrderItemId"}) {
    auto line_id = event.payload[key].string_or();
    if (!line_id.empty()) lines.push_back(std::move(line_id));
  }
  return lines;
}

/// What each order's live lines hold, summed once for an event.
using GoodsByOrder = json::Map<StockAmounts>;

Result<const StockAmounts*> goods_of(db::Connection& db, GoodsByOrder& goods, const std::string& order_id) {
  auto found = goods.find(order_id);
  if (found == goods.end()) found = goods.emplace(order_id, TRY(stock_of_order(db, order_id))).first;
  return &found->second;
}

/// The orders around `order_id` that have begun to reserve stock since `before`, or stopped: whether each
/// holds now.
Result<std::vector<std::pair<std::string, bool>>> turned_stock_holders(db::Connection& db,
                                                                       const std::string& order_id,
                                                                       const StockHolders& before) {
  std::vector<std::pair<std::string, bool>> turned;
  for (const auto& [id, holds] : TRY(stock_holders_around(db, order_id))) {
    const auto was = before.find(id);
    if (holds != (was != before.end() && was->second)) turned.emplace_back(id, holds);
  }
  return turned;
}

/// Holds the goods of each order that has begun to reserve stock, and lets go of those of each that has
/// stopped.
Result<> turn_stock_holders(db::Connection& db, const Event& event,
                            const std::vector<std::pair<std::string, bool>>& turned, GoodsByOrder& goods) {
  for (const auto& [id, holds] : turned) {
    const auto* held = TRY(goods_of(db, goods, id));
    StockAmounts change;
    for (const auto& [unit_id, qty_milli] : *held) change[unit_id] = holds ? qty_milli : -qty_milli;
    TRY(change_reserved(db, event, *held, change));
  }
  return {};
}

Result<> turn_stock_holders(db::Connection& db, const Event& event, const std::string& order_id,
                            const StockHolders& before, GoodsByOrder& goods) {
  return turn_stock_holders(db, event, TRY(turned_stock_holders(db, order_id, before)), goods);
}

/// The tallies hold nothing of an order whose figures an event changes. The event names `order_id`, which is
/// seen to; the close of the last part of a split order also stamps the costs of the split order's lines, and
/// its reopening clears them: the split order leaves the tallies before, and waits to be added again after.
Result<> leave_tallies(db::Connection& db, const std::vector<std::string>& settled,
                       std::string_view order_id) {
  for (const auto& id : settled)
    if (id != order_id && TRY(order_is_folded(db, id))) TRY(unfold_order(db, id));
  return {};
}

Result<> wait_for_tallies(db::Connection& db, const std::vector<std::string>& settled,
                          std::string_view order_id) {
  for (const auto& id : settled)
    if (id != order_id) TRY(queue_order(db, id));
  return {};
}

enum class Direction { OffTheShelf, BackOnTheShelf };

Result<> move_order_stock(db::Connection& db, const Event& event, const StockAmounts& goods,
                          Direction direction) {
  for (const auto& [unit_id, qty_milli] : goods) {
    TRY(move_on_hand(db, event, unit_id, direction == Direction::OffTheShelf ? -qty_milli : qty_milli));
  }
  return {};
}

/// For an order that stood alone and has just been settled: each unit of its goods leaves the shelf and stops
/// being reserved in one statement where its reserved figure is clear of the edge of the range, and else by
/// the two steps that a settled order's goods take. Units are apart from one another and from the orders, so
/// this ends as those steps would.
Result<> sell_goods_of_lone_order(db::Connection& db, const Event& event, const StockAmounts& goods) {
  static constexpr std::string_view sell = R"(
      UPDATE stock_units SET on_hand_milli = MAX(-?4, MIN(?4, on_hand_milli - ?2)),
                             reserved_milli = reserved_milli - ?2, updated_at = ?3
      WHERE id = ?1 AND archived_at IS NULL AND abs(reserved_milli) < ?4 AND abs(reserved_milli - ?2) < ?4)";
  for (const auto& [unit_id, qty_milli] : goods) {
    if (TRY(db.run_counting(sell, unit_id, qty_milli, event.created_at, max_stock_figure)) > 0) continue;
    TRY(move_on_hand(db, event, unit_id, -qty_milli));
    TRY(change_reserved(db, event, {{unit_id, 0}}, {{unit_id, -qty_milli}}));
  }
  return {};
}

Projector reserving_line_stock(Projector projector) {
  projector.apply = [change_line = projector.apply](db::Connection& db, const Event& event) -> Result<> {
    const auto lines = lines_changed(event);
    StockAmounts named;
    StockAmounts change;
    const auto take_in = [&](i64 sign) -> Result<> {
      for (const auto& line_id : lines) {
        const auto holding = TRY(holding_of_line(db, line_id));
        for (const auto& unit_id : std::views::keys(holding.stamped)) named.try_emplace(unit_id, 0);
        for (const auto& [unit_id, qty_milli] : holding.reserved) change[unit_id] += sign * qty_milli;
      }
      return {};
    };
    TRY(take_in(-1));
    TRY(change_line(db, event));
    TRY(take_in(+1));
    return change_reserved(db, event, named, change);
  };
  return projector;
}

}  // namespace

Projector reserving_stock(Projector projector) {
  return reserving_line_stock(std::move(projector));
}

Result<> reserve_added_line(db::Connection& db, const Event& event, const std::string& order_id,
                            const ItemAddedPayload& line, i64 qty_milli) {
  // A modifier's row counts `qty * 1000` in SQL, which leaves the integers beyond this: read that back.
  static constexpr i64 largest_whole_qty = std::numeric_limits<i64>::max() / milli_per_whole;
  if (line.qty > largest_whole_qty || line.qty < -largest_whole_qty) {
    const auto holding = TRY(holding_of_line(db, line.order_item_id));
    return change_reserved(db, event, holding.stamped, holding.reserved);
  }
  // The rows of `order_item_stock` for the line, as it reads them: the line's own, then each modifier's.
  StockAmounts stamped;
  add_stock_components(stamped, line.stock_components, qty_milli);
  for (const auto& modifier : line.modifiers)
    add_stock_components(stamped, modifier.stock_components, line.qty * milli_per_whole);
  if (stamped.empty()) return {};
  // A line is live when it is added, so it reserves all of that while its order does.
  static const auto holds_sql = fmt::format("SELECT {} FROM orders o WHERE o.id = ?1", holds_stock_sql);
  const bool holds = TRY(db.maybe<bool>(holds_sql, order_id)).value_or(false);
  return change_reserved(db, event, stamped, holds ? stamped : StockAmounts{});
}

Projector reserving_order_stock(Projector projector) {
  projector.apply = [turn = projector.apply](db::Connection& db, const Event& event) -> Result<> {
    if (!event.order_id) return turn(db, event);
    const auto before = TRY(stock_holders_around(db, *event.order_id));
    TRY(turn(db, event));
    GoodsByOrder goods;
    return turn_stock_holders(db, event, *event.order_id, before, goods);
  };
  return projector;
}

Result<StockHolders> stock_holders_around(db::Connection& db, const std::string& order_id) {
  static const auto sql = fmt::format(R"(
      SELECT o.id, {} FROM orders o
      WHERE o.id = ?1 OR o.id = (SELECT parent_order_id FROM orders WHERE id = ?1) OR o.parent_order_id = ?1)",
                                      holds_stock_sql);
  const auto rows = TRY(db.all<std::pair<std::string, bool>>(sql, order_id));
  return StockHolders(rows.begin(), rows.end());
}

Result<> refresh_reserved_stock(db::Connection& db, const Event& event, std::string_view unit_id) {
  return sum_reserved_afresh(db, event, unit_id);
}

Result<> deplete_order_stock(db::Connection& db, const Event& event, const std::string& order_id,
                             std::span<const LineCost> line_costs, const StockHolders& holders) {
  const auto settled = TRY(orders_settled_with(db, order_id));
  TRY(leave_tallies(db, settled, order_id));
  for (const auto& line : line_costs) {
    TRY(db.run("UPDATE order_items SET cost_minor = ?2, cost_stamped = 1 WHERE id = ?1", line.order_item_id,
               line.cost_minor));
  }
  TRY(wait_for_tallies(db, settled, order_id));
  const auto turned = TRY(turned_stock_holders(db, order_id, holders));
  GoodsByOrder goods;
  if (settled.size() == 1 && turned.size() == 1 && turned.front() == std::pair{order_id, false}) {
    return sell_goods_of_lone_order(db, event, *TRY(goods_of(db, goods, order_id)));
  }
  for (const auto& id : settled) {
    TRY(move_order_stock(db, event, *TRY(goods_of(db, goods, id)), Direction::OffTheShelf));
  }
  return turn_stock_holders(db, event, turned, goods);
}

Result<> restore_order_stock(db::Connection& db, const Event& event, const std::string& order_id,
                             const StockHolders& holders) {
  const auto settled = TRY(orders_settled_with(db, order_id));
  TRY(leave_tallies(db, settled, order_id));
  GoodsByOrder goods;
  for (const auto& id : settled) {
    TRY(db.run("UPDATE order_items SET cost_minor = NULL, cost_stamped = 0 WHERE order_id = ?1", id));
    TRY(move_order_stock(db, event, *TRY(goods_of(db, goods, id)), Direction::BackOnTheShelf));
  }
  TRY(wait_for_tallies(db, settled, order_id));
  return turn_stock_holders(db, event, order_id, holders, goods);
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
