#include "queries/sales_report.h"

#include "projection/order_totals.h"

namespace tessaron::queries {
namespace {

/// What the lines that the order `o` sold come to after their own discounts.
std::string order_revenue_sql() {
  return fmt::format(R"sql((
    SELECT COALESCE(SUM(oi.line_total_minor - {}), 0) FROM order_items oi
     WHERE oi.order_id = o.id AND o.status != 'voided' AND {}))sql",
                     line_discounts_sql, line_sold_sql);
}

}  // namespace

Result<std::vector<MoneyStampRow>> money_stamps_in_range(db::Connection& db, DateRange range) {
  return db.all<MoneyStampRow>(R"sql(
    SELECT currency, currency_digits, COUNT(*) AS orders FROM orders
     WHERE business_date BETWEEN ?1 AND ?2 AND status != 'voided'
     GROUP BY currency, currency_digits
     ORDER BY COUNT(*) DESC, currency)sql",
                               range.from, range.to);
}

Result<std::vector<ReportDayRow>> range_days_report(db::Connection& db, DateRange range) {
  static const auto sql = fmt::format(
      R"sql(
    WITH sold AS MATERIALIZED (
      SELECT business_date, SUM({revenue}) AS gross,
             SUM({total}) FILTER (WHERE status = 'closed') AS closed_total,
             SUM(status = 'closed') AS closed, SUM(status = 'voided') AS voided,
             SUM(IIF({counts}, guest_count, 0)) AS guests
        FROM orders o WHERE business_date BETWEEN ?1 AND ?2 GROUP BY business_date
    ), charged AS MATERIALIZED (
      SELECT business_date, SUM({charge}) FILTER (WHERE c.kind = 'charge') AS charges,
             SUM({charge}) FILTER (WHERE c.kind = 'discount') AS house_discounts
        FROM orders o CROSS JOIN order_charges c ON c.order_id = o.id
       WHERE business_date BETWEEN ?1 AND ?2 AND {counts} AND c.removed = 0 GROUP BY business_date
    ), given AS MATERIALIZED (
      SELECT business_date, SUM(IIF(kind = 'discount', amount_minor, 0)) AS discounts,
             SUM(IIF(kind = 'comp', amount_minor, 0)) AS comps,
             SUM(IIF(kind = 'void', amount_minor, 0)) AS voids
        FROM {giveaways} GROUP BY business_date
    ), tipped AS MATERIALIZED (
      SELECT business_date, SUM(tip_minor) AS tips
        FROM tenders WHERE business_date BETWEEN ?1 AND ?2 GROUP BY business_date)
    SELECT business_date, COALESCE(gross, 0) AS gross_minor, COALESCE(closed_total, 0) AS closed_total_minor,
           COALESCE(closed, 0) AS orders_closed, COALESCE(voided, 0) AS orders_voided,
           COALESCE(guests, 0) AS guests,
           COALESCE(discounts, 0) + COALESCE(house_discounts, 0) AS discounts_minor,
           COALESCE(comps, 0) AS comps_minor, COALESCE(voids, 0) AS voids_minor,
           COALESCE(tips, 0) AS tips_minor, COALESCE(charges, 0) AS charges_minor
      FROM (SELECT business_date FROM sold UNION SELECT business_date FROM tipped)
      LEFT JOIN sold USING (business_date) LEFT JOIN given USING (business_date)
      LEFT JOIN charged USING (business_date) LEFT JOIN tipped USING (business_date)
     ORDER BY business_date)sql",
      fmt::arg("revenue", order_revenue_sql()), fmt::arg("total", projection::order_total_sql()),
      fmt::arg("counts", order_counts_sql), fmt::arg("charge", projection::charge_amount_sql()),
      fmt::arg("giveaways", giveaways_sql));
  return db.all<ReportDayRow>(sql, range.from, range.to);
}

Result<std::vector<ReportRevenueRow>> range_revenue_report(db::Connection& db, DateRange range) {
  static const auto sql = fmt::format(R"sql(
    SELECT o.business_date, oi.brand, o.channel, {} AS platform,
           SUM(oi.line_total_minor - {}) AS gross_minor
      FROM {}
     GROUP BY 1, 2, 3, 4 HAVING SUM(oi.line_total_minor) != 0
     ORDER BY 1, 2, 3, 4)sql",
                                      order_platform_sql, line_discounts_sql, sold_lines_sql());
  return db.all<ReportRevenueRow>(sql, range.from, range.to);
}

Result<std::vector<ReportPaymentRow>> payment_mix_report(db::Connection& db, DateRange range) {
  static const auto sql = fmt::format(R"sql(
    SELECT method, MAX(platform) AS platform, MAX(method_id) AS method_id,
           SUM(kept_minor) AS amount_minor, SUM(tip_minor) AS tip_minor
      FROM {}
     GROUP BY method, COALESCE(platform, ''), COALESCE(method_id, '')
     ORDER BY 1, 2, 3)sql",
                                      takings_sql);
  return db.all<ReportPaymentRow>(sql, range.from, range.to);
}

Result<std::vector<ReportStaffRow>> staff_sales_report(db::Connection& db, DateRange range) {
  static const auto sql = fmt::format(
      R"sql(
    WITH served AS MATERIALIZED (
      SELECT COALESCE(served_by_staff_id, opened_by_staff_id) AS staff_id, SUM({revenue}) AS revenue,
             SUM({counts}) AS orders, SUM(IIF({counts}, guest_count, 0)) AS guests,
             SUM((SELECT SUM(tip_minor) FROM tenders WHERE order_id = o.id)) AS tips
        FROM orders o WHERE business_date BETWEEN ?1 AND ?2 GROUP BY 1
    ), given AS MATERIALIZED (SELECT * FROM {giveaways}
    ), acts AS (
      SELECT staff_id, kind, amount_minor AS taken, 0 AS approved FROM given
      UNION ALL
      SELECT approved_by_staff_id, kind, 0, amount_minor FROM given WHERE approved_by_staff_id IS NOT NULL
    ), people AS (
      SELECT staff_id FROM served WHERE orders > 0 OR revenue != 0 OR tips IS NOT NULL
      UNION SELECT staff_id FROM acts)
    SELECT staff_id, COALESCE(revenue, 0) AS revenue_minor, COALESCE(orders, 0) AS orders,
           COALESCE(guests, 0) AS guests, COALESCE(tips, 0) AS tips_minor,
           SUM(IIF(kind = 'discount', taken, 0)) AS discounts_taken_minor,
           SUM(IIF(kind = 'discount', approved, 0)) AS discounts_approved_minor,
           SUM(IIF(kind = 'comp', taken, 0)) AS comps_taken_minor,
           SUM(IIF(kind = 'comp', approved, 0)) AS comps_approved_minor,
           SUM(IIF(kind = 'void', taken, 0)) AS voids_taken_minor,
           SUM(IIF(kind = 'void', approved, 0)) AS voids_approved_minor
      FROM people LEFT JOIN served USING (staff_id) LEFT JOIN acts USING (staff_id)
     GROUP BY staff_id
     ORDER BY revenue_minor DESC, staff_id)sql",
      fmt::arg("revenue", order_revenue_sql()), fmt::arg("counts", order_counts_sql),
      fmt::arg("giveaways", giveaways_sql));
  return db.all<ReportStaffRow>(sql, range.from, range.to);
}

}  // namespace tessaron::queries
