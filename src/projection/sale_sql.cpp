/*
 * Builds the SQL expressions for an order's discount and revenue. The functions that take
 * expressions hold the rules, and the others fill them with a way of finding the lines' sum:
 * looked up per order, looked up with fewer discount searches, or read from a row already summed.
 * Each fixed text is built on first use and kept, so the references stay good.
 */
#include "projection/sale_sql.h"

#include <fmt/format.h>

#include "projection/order_totals.h"

namespace tessaron::projection {

const std::string& order_discount_sql() {
  static const auto sql = order_discount_sql_over(house_discounts_sql());
  return sql;
}

// Discounts on a line are left out here because the goods already have them taken off. The outer
// brackets let the sum stand inside a larger expression.
std::string order_discount_sql_over(std::string_view house_discounts) {
  return fmt::format(R"sql(({} + (
    SELECT COALESCE(SUM(amount_minor), 0) FROM discounts
     WHERE order_id = o.id AND order_item_id IS NULL AND removed = 0)))sql",
                     house_discounts);
}

const std::string& order_revenue_sql() {
  static const auto sql = order_revenue_sql_over(fmt::format(R"sql(
      (SELECT COALESCE(SUM(oi.line_total_minor - {}), 0) FROM order_items oi
        WHERE oi.order_id = o.id AND {}))sql",
                                                             line_discounts_sql, line_sold_sql),
                                                 house_discounts_sql());
  return sql;
}

// With goods of 1000, a discount of 300 leaves 700 and one of 1500 is cut to 1000 and leaves 0.
// Goods below 1 are returned as they are, so a discount never lowers them further.
std::string order_revenue_sql_over(std::string_view goods, std::string_view house_discounts) {
  // The shares of an order's lines add up to its discount, or to the goods when the discount is larger, and
  // to nothing when the goods come to less than a minor unit: this is their sum without the spreading.
  return fmt::format(R"sql((
    SELECT CASE WHEN o.status = 'voided' THEN 0 WHEN goods < 1 THEN goods ELSE goods - MIN(taken, goods) END
      FROM (SELECT {} AS goods, {} AS taken)))sql",
                     goods, order_discount_sql_over(house_discounts));
}

// The two sums differ on purpose: a share line of 500 adds 500 to `net_minor` and nothing to
// `goods_minor`. `discounted` holds an order once, so joining it does not multiply the lines, and
// where it has no row the search for line discounts is skipped. The left joins keep orders that
// have no lines.
const std::string& ranged_orders_sql() {
  static const auto sql =
      fmt::format(R"sql(
    {},
    ranged_orders AS MATERIALIZED (
      SELECT o.id, o.business_date, o.status, o.guest_count,
             COALESCE(SUM(IIF(oi.status NOT IN ('voided', 'comped'), oi.line_total_minor, 0)), 0) - {}
               AS net_minor,
             COALESCE(SUM(IIF({}, oi.line_total_minor - IIF(x.order_id IS NULL, 0, {}), 0)), 0) AS goods_minor
        FROM orders o LEFT JOIN discounted x ON x.order_id = o.id LEFT JOIN order_items oi ON oi.order_id = o.id
       WHERE o.business_date BETWEEN ?1 AND ?2
       GROUP BY o.business_date, o.status, o.id))sql",
                  discounted_orders_sql, given_discounts_sql(), line_sold_sql, line_discounts_sql);
  return sql;
}

// Only the lines are already summed; discounts on the whole order are still looked up by the row's
// id.
const std::string& ranged_revenue_sql() {
  static const auto sql = order_revenue_sql_over("o.goods_minor", house_discounts_sql_over("o.net_minor"));
  return sql;
}

// Join `discounted` with a LEFT JOIN: a missing row is what tells that an order has no line
// discounts to look for.
const std::string& discounted_revenue_sql() {
  static const auto sql = order_revenue_sql_over(fmt::format(R"sql(
      (SELECT COALESCE(SUM(oi.line_total_minor - IIF(x.order_id IS NULL, 0, {})), 0) FROM order_items oi
        WHERE oi.order_id = o.id AND {}))sql",
                                                             line_discounts_sql, line_sold_sql),
                                                 house_discounts_sql());
  return sql;
}

const std::string& ranged_total_sql() {
  static const auto sql = order_total_sql_over("o.net_minor");
  return sql;
}

}  // namespace tessaron::projection
