/*
 * Sums what order lines take off the shelf, by stock unit, from the component texts in
 * order_item_stock. The summing queries differ in the rows they pick, while add_stock_row does the
 * arithmetic for them. Live lines are found through a shared join, to which a condition is added.
 * Parsed components are cached per thread.
 */
#include "projection/stock_use.h"

#include "json/json.h"
#include "model/stock_component.h"
#include "model/stock_figures.h"

namespace tessaron::projection {
namespace {

Result<StockAmounts> sum_stock_rows(db::Connection& db, std::string_view clauses,
                                    const db::Values& parameters) {
  StockAmounts amounts;
  TRY(db.select_each<LineStock>(clauses, parameters, [&](const LineStock& row) -> Result<> {
    add_stock_row(amounts, row);
    return {};
  }));
  return amounts;
}

/// The components of a stored text. A venue's lines name the same few recipes over and over, so the texts
/// read lately are kept, up to a bound, rather than read anew for each row.
const std::vector<StampedStockComponent>& components_of(const std::string& text) {
  static constexpr std::size_t texts_kept = 4096;
  // Keyed by the text itself, so an entry cannot go stale. The returned reference holds until a
  // later call clears the map, so it has to be used before another text is asked for.
  thread_local json::Map<std::vector<StampedStockComponent>> known;
  if (const auto found = known.find(text); found != known.end()) return found->second;
  if (known.size() >= texts_kept) known.clear();
  return known.emplace(text, parse_stock_components(text)).first->second;
}

/// Rounded half away from zero.
i128 quantity_moved(i64 per_milli, i64 amount_milli) {
  // 250 per whole for an amount of 2000 makes 500000 millionths, which gives 500. The sign is
  // taken off before dividing so that opposite amounts cancel exactly: 1500 millionths give 2, and
  // -1500 give -2.
  const auto millionths = i128{per_milli} * amount_milli;
  return millionths < 0 ? -divide_half_up(-millionths, milli_per_whole)
                        : divide_half_up(millionths, milli_per_whole);
}

}  // namespace

void add_stock_components(StockAmounts& amounts, std::span<const StampedStockComponent> components,
                          i64 amount_milli) {
  for (const auto& component : components) {
    auto& sum = amounts[component.unit];
    // Two components of 1 for an amount of 500 add 1 each, so 2 in all, where rounding their sum
    // would give 1.
    sum = clamp_to_stock_range(sum + quantity_moved(component.per_milli, amount_milli));
  }
}

void add_stock_row(StockAmounts& amounts, const LineStock& row) {
  add_stock_components(amounts, components_of(row.components), row.amount_milli);
}

i64 amount_of(const StockAmounts& amounts, std::string_view unit_id) {
  const auto found = amounts.find(unit_id);
  return found == amounts.end() ? 0 : found->second;
}

Result<StockAmounts> stock_of_line(db::Connection& db, std::string_view line_id) {
  return sum_stock_rows(db, "FROM order_item_stock s WHERE s.order_item_id = ?1", {line_id});
}

Result<StockAmounts> stock_of_orders(db::Connection& db, std::string_view condition,
                                     const db::Values& parameters) {
  // The condition follows the joins, so it may name the line oi and the stock row s as well as the
  // order o.
  return sum_stock_rows(db, fmt::format("FROM orders o {} WHERE {}", live_stock_rows_sql, condition),
                        parameters);
}

Result<StockAmounts> stock_of_order(db::Connection& db, std::string_view order_id) {
  static const auto clauses = fmt::format("FROM orders o {} WHERE o.id = ?1", live_stock_rows_sql);
  return sum_stock_rows(db, clauses, {order_id});
}

Result<json::Map<StockAmounts>> stock_of_order_by_line(db::Connection& db, std::string_view order_id) {
  static const auto clauses = fmt::format("FROM orders o {} WHERE o.id = ?1", live_stock_rows_sql);
  json::Map<StockAmounts> lines;
  TRY(db.select_each<LineStockOfLine>(clauses, db::Values{order_id},
                                      [&](const LineStockOfLine& row) -> Result<> {
                                        add_stock_row(lines[row.order_item_id], row.stock);
                                        return {};
                                      }));
  // A row without components still creates an entry above, which is dropped here. A line whose
  // units sum to 0 stays.
  std::erase_if(lines, [](const auto& line) { return line.second.empty(); });
  return lines;
}

Result<LineHolding> holding_of_line(db::Connection& db, std::string_view line_id) {
  // If the line or its order is not found the subquery is NULL, which COALESCE turns into not
  // reserved, while the row still counts as stamped.
  static const auto sql = fmt::format(R"(
      SELECT s.components, s.amount_milli,
             COALESCE((SELECT {} AND {}
                       FROM order_items oi CROSS JOIN orders o ON o.id = oi.order_id
                       WHERE oi.id = s.order_item_id), 0)
      FROM order_item_stock s WHERE s.order_item_id = ?1)",
                                      live_line_sql, holds_stock_sql);
  const auto rows = TRY(db.all<std::tuple<std::string, i64, bool>>(sql, line_id));
  LineHolding holding;
  for (const auto& [components, amount_milli, reserved] : rows) {
    const LineStock stock{.components = components, .amount_milli = amount_milli};
    add_stock_row(holding.stamped, stock);
    if (reserved) add_stock_row(holding.reserved, stock);
  }
  return holding;
}

Result<StockAmounts> reserved_stock_by_unit(db::Connection& db) {
  return stock_of_orders(db, reserves_stock_sql);
}

Result<i64> reserved_stock_of_unit(db::Connection& db, std::string_view unit_id) {
  // The id is searched for in its JSON quotes, so that ab does not match inside abc. This just
  // narrows the rows, which may name other units too; amount_of then picks the one asked for.
  static const auto condition = fmt::format("{} AND instr(s.components, ?1) > 0", reserves_stock_sql);
  return amount_of(TRY(stock_of_orders(db, condition, {json::quote(unit_id)})), unit_id);
}

Result<StockAmounts> held_stock_by_unit(db::Connection& db) {
  return stock_of_orders(db, fmt::format("{} AND oi.status = 'fired'", reserves_stock_sql));
}

Result<std::vector<std::string>> orders_settled_with(db::Connection& db, const std::string& order_id) {
  // The order's own status is not looked at, so settling it does not change the answer. With parts
  // A and B, A gives just itself while B is open; once A is settled, B brings the parent too.
  auto orders = TRY(db.all<std::string>(R"(
      SELECT parent.id FROM orders part CROSS JOIN orders parent ON parent.id = part.parent_order_id
      WHERE part.id = ?1 AND parent.status = 'split'
        AND NOT EXISTS (SELECT 1 FROM orders WHERE parent_order_id = parent.id AND status = 'open' AND id != ?1))",
                                        order_id));
  orders.insert(orders.begin(), order_id);
  return orders;
}

}  // namespace tessaron::projection
