/*
 * Works out what a span of business dates used: orders and covers, pieces of each catalog item,
 * and stock sold by each live unit. The same two dates are bound as ?1 and ?2 throughout, so the
 * parts agree on the span, and the first query that fails ends the whole.
 */
#include "queries/supply_usage.h"

#include "projection/stock_use.h"

namespace tessaron::queries {
namespace {

// Without a GROUP BY, a window with no orders still gives one row, its counts at 0; the COALESCE
// does the same for the sum, which would be null. `first_trading_date` looks at all dates, not
// just the window.
Result<SupplyUsageView> order_counts(db::Connection& db, const db::Values& window) {
  return db.one<SupplyUsageView>(R"(
      SELECT ?1 AS from_date, ?2 AS to_date,
             (SELECT MIN(business_date) FROM orders WHERE status IN ('closed', 'written_off'))
               AS first_trading_date,
             COUNT(*) AS orders,
             COUNT(*) FILTER (WHERE order_type != 'dine_in') AS take_away_orders,
             COUNT(*) FILTER (WHERE order_type = 'dine_in') AS dine_in_orders,
             COALESCE(SUM(guest_count) FILTER (WHERE order_type = 'dine_in'), 0) AS covers,
             COUNT(*) FILTER (WHERE order_type = 'dine_in' AND guest_count IS NULL) AS dine_in_without_covers,
             (SELECT COUNT(*) FROM order_events WHERE type = 'receipt.printed' AND business_date BETWEEN ?1 AND ?2)
               AS receipts_printed
      FROM orders WHERE status IN ('closed', 'written_off') AND business_date BETWEEN ?1 AND ?2)",
                                 window);
}

// A measured line is one piece whatever its quantity, while an unmeasured line with a quantity of
// 3 is three. Pieces are packed if the line is marked to go or the order is not dine-in.
Result<std::vector<SupplyItemUse>> item_uses(db::Connection& db, const db::Values& window) {
  return db.all<SupplyItemUse>(R"(
      SELECT brand, catalog_item_id, SUM(pieces) AS pieces, SUM(IIF(packed, pieces, 0)) AS to_go_pieces
      FROM (SELECT oi.brand, oi.catalog_item_id, IIF(oi.measure IS NULL, oi.qty, 1) AS pieces,
                   oi.to_go OR o.order_type != 'dine_in' AS packed
            FROM orders o CROSS JOIN order_items oi ON oi.order_id = o.id
            WHERE o.status IN ('closed', 'written_off') AND o.business_date BETWEEN ?1 AND ?2
              AND oi.status IN ('pending', 'fired', 'no_kitchen'))
      GROUP BY brand, catalog_item_id ORDER BY brand, catalog_item_id)",
                               window);
}

Result<std::vector<SupplyStockUse>> stock_uses(db::Connection& db, const db::Values& window) {
  auto units = TRY(db.all<SupplyStockUse>(R"(
      SELECT id AS stock_unit_id, catalog_item_id, name, unit, on_hand_milli, reserved_milli
      FROM stock_units WHERE archived_at IS NULL ORDER BY id)"));
  // With no live unit there is nothing to set sales against, so the orders are not read.
  if (units.empty()) return units;

  const auto sold = TRY(projection::stock_of_orders(
      db, fmt::format("o.business_date BETWEEN ?1 AND ?2 AND {}", projection::took_stock_sql), window));
  for (auto& unit : units) unit.sold_milli = projection::amount_of(sold, unit.stock_unit_id);
  return units;
}

}  // namespace

Result<SupplyUsageView> query_supply_usage(db::Connection& db, std::string_view from_date,
                                           std::string_view to_date) {
  const db::Values window{from_date, to_date};
  auto usage = TRY(order_counts(db, window));
  usage.items = TRY(item_uses(db, window));
  for (const auto& item : usage.items) usage.to_go_pieces += item.to_go_pieces;
  usage.stock = TRY(stock_uses(db, window));
  return usage;
}

}  // namespace tessaron::queries
