/*
 * Computes the money figures and the lists of one business date. A single statement gathers the
 * counts and totals, and three lists are then added: revenue from line sales held in memory,
 * charges and item sales from queries of their own. query_day_summary reads the line sales and
 * hands them on, while summarise_day takes them from its caller. They must be of the same date,
 * because only the revenue comes from them and nothing here compares the two.
 */
#include "queries/day_summary.h"

#include <map>

#include "projection/order_totals.h"
#include "queries/report_sql.h"

namespace tessaron::queries {
namespace {

/// The summary without its lists.
Result<DaySummaryView> day_figures(db::Connection& db, std::string_view date) {
  // The outer aggregate has no GROUP BY, so a date without orders still gives one row, and
  // COALESCE turns its null sums into 0. `given` is materialized because three sums read it.
  // orders_opened counts the orders that are still open. settled_late_minor is money dated this
  // day but taken in a register session of a later date, less the change: 5000 tendered with 1200
  // back counts 3800.
  static const auto sql = fmt::format(
      R"sql(
    WITH given AS MATERIALIZED (SELECT kind, amount_minor FROM {giveaways})
    SELECT ?1 AS business_date,
           COUNT(*) FILTER (WHERE status = 'open') AS orders_opened,
           COUNT(*) FILTER (WHERE status = 'closed') AS orders_closed,
           COUNT(*) FILTER (WHERE status = 'voided') AS orders_voided,
           COUNT(*) FILTER (WHERE status = 'written_off') AS orders_written_off,
           (SELECT COALESCE(SUM(amount_minor), 0) FROM given WHERE kind = 'discount')
             + COALESCE(SUM({house_discounts}) FILTER (WHERE {counts}), 0) AS discounts_minor,
           (SELECT COALESCE(SUM(amount_minor), 0) FROM given WHERE kind = 'comp') AS comps_minor,
           (SELECT COALESCE(SUM(amount_minor), 0) FROM given WHERE kind = 'void') AS voids_minor,
           (SELECT COALESCE(SUM(rounding_minor), 0) FROM tenders WHERE business_date = ?1) AS rounding_minor,
           (SELECT COALESCE(SUM(t.amount_minor - t.change_minor), 0)
              FROM tenders t CROSS JOIN register_sessions s ON s.id = t.session_id
             WHERE t.business_date = ?1 AND s.business_date > ?1) AS settled_late_minor,
           COALESCE(SUM({total} - {paid}) FILTER (WHERE status = 'open'), 0) AS unsettled_minor,
           (SELECT COALESCE(SUM(amount_minor), 0) FROM write_offs WHERE business_date = ?1) AS write_offs_minor,
           COUNT(*) FILTER (WHERE {exempt}) AS exempt_order_count,
           COALESCE(SUM({total}) FILTER (WHERE {exempt}), 0) AS exempt_gross_minor
      FROM orders o WHERE business_date = ?1)sql",
      fmt::arg("giveaways", giveaways_sql), fmt::arg("house_discounts", projection::house_discounts_sql()),
      fmt::arg("counts", order_counts_sql), fmt::arg("total", projection::order_total_sql()),
      fmt::arg("paid", projection::order_paid_sql()),
      fmt::arg("exempt", "status = 'closed' AND customer_vat_exempt = 1"));
  return db.one<DaySummaryView>(sql, date, date);
}

std::vector<RevenueRow> revenue_of(std::span<const LineSale> sales) {
  std::map<std::pair<std::string, std::string>, i64> by_brand_and_channel;
  for (const auto& sale : sales) {
    // Both the line's own discount and its share of the order's discount come off: 1000 less 100
    // less 50 adds 850.
    by_brand_and_channel[{sale.brand, sale.channel}] +=
        sale.line_total_minor - sale.discount_minor - sale.order_discount_share_minor;
  }

  std::vector<RevenueRow> rows;
  for (const auto& [key, gross_minor] : by_brand_and_channel) {
    // Only a sum of zero is dropped; a negative one stays in the list.
    if (gross_minor != 0) rows.push_back({key.first, key.second, gross_minor});
  }
  return rows;
}

Result<std::vector<DayChargeRow>> day_charges(db::Connection& db, std::string_view date) {
  // Grouping by label as well gives a charge that was renamed during the day a row for each name.
  // Sorting by charge_id first keeps the rows of a charge together, which the daily close relies
  // on when it merges the channels.
  static const auto sql = fmt::format(R"sql(
    SELECT c.charge_id, c.label, o.channel, SUM({}) AS amount_minor
      FROM orders o CROSS JOIN order_charges c ON c.order_id = o.id
     WHERE o.business_date = ?1 AND {} AND c.kind = 'charge' AND c.removed = 0
     GROUP BY c.charge_id, c.label, o.channel HAVING amount_minor != 0
     ORDER BY c.charge_id, o.channel, c.label)sql",
                                      projection::charge_amount_sql(), order_counts_sql);
  return db.all<DayChargeRow>(sql, date);
}

Result<std::vector<ItemSalesRow>> day_item_sales(db::Connection& db, std::string_view date) {
  // The name is part of the group, so an item sold under two names has two rows here, where the
  // daily close has one. The amounts are before discounts.
  static const auto sql = fmt::format(R"sql(
    SELECT oi.brand, oi.catalog_item_id, oi.daypart, oi.name,
           SUM(oi.qty) AS qty, SUM(oi.line_total_minor) AS gross_minor
      FROM {}
     GROUP BY 1, 2, 3, 4 HAVING SUM(oi.qty) != 0
     ORDER BY 1, 2, 3, 4)sql",
                                      sold_lines_sql());
  return db.all<ItemSalesRow>(sql, date, date);
}

}  // namespace

Result<DaySummaryView> summarise_day(db::Connection& db, std::string_view business_date,
                                     std::span<const LineSale> sales) {
  auto summary = TRY(day_figures(db, business_date));
  summary.revenue = revenue_of(sales);
  summary.charges = TRY(day_charges(db, business_date));
  summary.item_sales = TRY(day_item_sales(db, business_date));
  return summary;
}

Result<DaySummaryView> query_day_summary(db::Connection& db, std::string_view business_date) {
  const auto sales = TRY(line_sales_of_date(db, business_date));
  return summarise_day(db, business_date, sales);
}

}  // namespace tessaron::queries
