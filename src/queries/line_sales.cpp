/*
 * Reads a date's sold lines in one query, which repeats each order's whole discount on its lines,
 * then walks them order by order and writes onto each line its share of that discount.
 */
#include "queries/line_sales.h"

#include <algorithm>

#include "projection/order_totals.h"
#include "queries/report_sql.h"

namespace tessaron::queries {
namespace {

// Needs at least one line, as the discount is read from the first.
void share_out_order_discount(std::span<LineSale> order_lines) {
  std::vector<i64> nets;
  // A line of 1000 with 200 off counts as 800.
  for (const auto& line : order_lines) nets.push_back(line.line_total_minor - line.discount_minor);

  const auto shares = spread_order_discount(order_lines.front().order_discount_minor, nets);
  for (std::size_t index = 0; index < shares.size(); ++index) {
    order_lines[index].order_discount_share_minor = shares[index];
  }
}

}  // namespace

Result<std::vector<LineSale>> line_sales_of_date(db::Connection& db, std::string_view business_date) {
  static const auto sql = fmt::format(R"sql(
    WITH sold AS MATERIALIZED (
      SELECT o.id, o.channel, {} AS order_discount_minor
        FROM orders o
       WHERE o.business_date = ?1 AND o.status != 'voided')
    SELECT oi.order_id, oi.brand, sold.channel, oi.catalog_item_id, oi.daypart, oi.qty, oi.line_total_minor,
           {} AS discount_minor, sold.order_discount_minor
      FROM sold CROSS JOIN order_items oi ON oi.order_id = sold.id
     WHERE {}
     ORDER BY sold.id, oi.created_at, oi.id)sql",
                                      order_discount_sql(), line_discounts_sql, line_sold_sql);
  auto sales = TRY(db.all<LineSale>(sql, business_date));

  // The sort by sold.id keeps an order's lines together; were they split into two runs, each would
  // be given the whole discount to spread.
  for (auto first = sales.begin(); first != sales.end();) {
    const auto last =
        std::find_if(first, sales.end(), [&](const auto& sale) { return sale.order_id != first->order_id; });
    share_out_order_discount({first, last});
    first = last;
  }
  return sales;
}

}  // namespace tessaron::queries
