/*
 * Reads the stock list and the history of single units. Sales and reservations share one path:
 * `use_by_order` picks orders by a condition and returns what each one moves of the unit, in a set
 * order, and the caller then reads each order's own details. Sales are further grouped by date and
 * by the stock movements they fall between.
 */
#include "queries/stock.h"

#include <algorithm>
#include <map>

#include "json/json.h"
#include "model/stock_figures.h"
#include "projection/stock_use.h"

namespace tessaron::queries {
namespace {

constexpr i64 max_movements = 500;

struct OrderUse {
  std::string order_id;
  i64 qty_milli = 0;
};

/// A stock row of one of the orders `o`.
struct OrderStockRow {
  RECORD(OrderStockRow);
  FIELD(std::string, order_id, column("o.id"));
  FIELD(projection::LineStock, stock, flatten);
};

/// What each of the orders that meet the condition moves of one unit. Those that move none are left out.
Result<std::vector<OrderUse>> use_by_order(db::Connection& db, std::string_view unit_id,
                                           std::string_view condition, std::string_view sorted_by) {
  // `instr` only narrows the rows; `amount_of` settles what a row moves. Ending the sort with
  // `o.id` keeps an order's rows together when two orders share a time.
  const auto clauses =
      fmt::format("FROM orders o {} WHERE {} AND instr(s.components, ?1) > 0 ORDER BY {}, o.id",
                  projection::live_stock_rows_sql, condition, sorted_by);
  std::vector<OrderUse> uses;
  const auto add = [&](const OrderStockRow& row) -> Result<> {
    projection::StockAmounts amounts;
    projection::add_stock_row(amounts, row.stock);
    const auto qty_milli = projection::amount_of(amounts, unit_id);
    if (qty_milli == 0) return {};
    // Rows of one order are adjacent, so comparing with the last entry is enough to merge them.
    if (uses.empty() || uses.back().order_id != row.order_id) uses.push_back({.order_id = row.order_id});
    uses.back().qty_milli = clamp_to_stock_range(uses.back().qty_milli + qty_milli);
    return {};
  };
  // The id is searched for with its JSON quotes, so `ab` does not match inside `abc`.
  TRY(db.select_each<OrderStockRow>(clauses, db::Values{json::quote(unit_id)}, add));
  return uses;
}

/// The goods of a split bill left with its last part.
constexpr char settled_at_sql[] =
    "COALESCE(o.closed_at, (SELECT MAX(closed_at) FROM orders WHERE parent_order_id = o.id))";

/// When an order `o` took its goods, and on which date.
struct Settled {
  RECORD(Settled);
  FIELD(std::string, business_date, column("o.business_date"));
  FIELD(std::string, settled_at, computed(settled_at_sql));
};

}  // namespace

Result<std::vector<StockUnitView>> stock_units_view(db::Connection& db) {
  const auto held = TRY(projection::held_stock_by_unit(db));
  auto units = TRY(db.select<StockUnitView>(R"(
      FROM stock_units
     ORDER BY archived_at IS NOT NULL, catalog_item_id IS NULL, brand, COALESCE(name, catalog_item_id, id))"));
  for (auto& unit : units) {
    if (!unit.archived_at) unit.in_kitchen_milli = projection::amount_of(held, unit.id);
  }
  return units;
}

Result<std::vector<StockMovementView>> stock_movements_of_unit(db::Connection& db, std::string_view unit_id,
                                                               i64 limit) {
  // SQLite takes a negative LIMIT as no limit, so the lower bound matters as much as the upper.
  return db.select<StockMovementView>(
      "FROM stock_movements WHERE stock_unit_id = ?1 ORDER BY created_at DESC, id DESC LIMIT ?2", unit_id,
      std::clamp<i64>(limit, 1, max_movements));
}

Result<std::vector<StockSaleView>> stock_sales_of_unit(db::Connection& db, std::string_view unit_id) {
  // The null check lets `Settled` read its time into a plain string.
  static const auto settled_sql =
      fmt::format("{} AND {} IS NOT NULL", projection::took_stock_sql, settled_at_sql);
  const auto acts = TRY(db.all<std::string>(
      "SELECT created_at FROM stock_movements WHERE stock_unit_id = ?1 ORDER BY created_at", unit_id));
  const auto uses = TRY(use_by_order(db, unit_id, settled_sql, settled_at_sql));

  std::vector<StockSaleView> sales;
  std::map<std::pair<std::string, std::ptrdiff_t>, std::size_t> row_by_date_and_stretch;
  for (const auto& use : uses) {
    const auto [date, settled_at] =
        TRY(db.select_one<Settled>("FROM orders o WHERE o.id = ?1", use.order_id));
    // The stretch is the number of acts strictly before the sale. With acts at 10:00 and 15:00, a
    // sale at 12:00 or at exactly 15:00 is in stretch 1, and one at 16:00 in stretch 2. The stamps
    // are compared as text.
    const auto stretch = std::ranges::lower_bound(acts, settled_at) - acts.begin();
    // The map holds positions in `sales`, which stay right as the vector grows. A new key gets the
    // index its row is about to take.
    const auto [row, is_new] = row_by_date_and_stretch.try_emplace({date, stretch}, sales.size());
    if (is_new) sales.push_back({.business_date = date, .first_at = settled_at});
    auto& sale = sales[row->second];
    sale.sold_milli = clamp_to_stock_range(sale.sold_milli + use.qty_milli);
    sale.order_count += 1;
    // Orders arrive by settling time, so the first one sets `first_at` and the latest one leaves
    // its time here.
    sale.last_at = settled_at;
  }
  std::ranges::stable_sort(sales, std::greater{}, &StockSaleView::last_at);
  return sales;
}

Result<std::vector<StockReservationView>> stock_reservations_of_unit(db::Connection& db,
                                                                     std::string_view unit_id) {
  const auto uses = TRY(use_by_order(db, unit_id, projection::reserves_stock_sql, "o.opened_at"));
  std::vector<StockReservationView> reservations;
  for (const auto& use : uses) {
    auto reservation = TRY(db.select_one<StockReservationView>(
        "FROM orders o LEFT JOIN external_orders eo ON eo.id = o.external_ref WHERE o.id = ?1",
        use.order_id));
    reservation.held_milli = use.qty_milli;
    reservations.push_back(std::move(reservation));
  }
  return reservations;
}

}  // namespace tessaron::queries
