#include "queries/item_report.h"

#include <algorithm>

#include "config/tax.h"

namespace tessaron::queries {
namespace {

using ItemRows = std::vector<ReportItemRow>;

constexpr std::string_view item_key_sql =
    "catalog_item_id, brand, channel, daypart, customer_group_id, platform";

auto key_of(const ReportItemRow& row) {
  return std::tie(row.catalog_item_id, row.brand, row.channel, row.daypart, row.customer_group_id,
                  row.platform);
}

/// What the report needs of a line `oi` and its order `o`. The venue's rate of VAT is ?3.
std::string line_columns_sql() {
  return fmt::format(R"sql(
    oi.brand, oi.catalog_item_id, o.channel, oi.daypart, o.customer_group_id, {} AS platform,
    oi.qty, COALESCE(oi.qty_milli, oi.qty * 1000) AS sold_milli, oi.line_total_minor AS gross, {} AS discount,
    oi.cost_stamped, IIF(oi.cost_stamped = 1, oi.cost_minor, NULL) AS cost, COALESCE(oi.vat_bp, ?3) AS vat_bp)sql",
                     order_platform_sql, line_discounts_sql);
}

/// The sum of `amount` over the lines that have a cost, each without its VAT and rounded half up. A line
/// whose rate is unknown adds nothing.
std::string costed_net_sql(std::string_view amount) {
  return fmt::format(
      "COALESCE(SUM(IIF(cost IS NULL, 0, (({}) * 20000 + 10000 + vat_bp) / ((10000 + vat_bp) * 2))), 0)",
      amount);
}

/// The part of a line's `amount` that came back, rounded half up.
std::string returned_part_sql(std::string_view amount) {
  return fmt::format("(({}) * returned_milli * 2 + sold_milli) / (sold_milli * 2)", amount);
}

Result<ItemRows> sales(db::Connection& db, DateRange range, std::optional<i64> venue_vat_bp) {
  static const auto sql = fmt::format(
      R"sql(
    WITH lines AS MATERIALIZED (SELECT {columns} FROM {sold_lines}), sold AS (
      SELECT {key}, SUM(qty) AS qty, SUM(sold_milli) AS qty_milli,
             SUM(gross) AS gross_minor, SUM(discount) AS discount_minor,
             MAX(SUM(gross) - SUM(discount), 0) AS net_minor,
             COALESCE(SUM(cost), 0) AS cost_minor, {costed_net} AS costed_net_minor,
             COUNT(cost) AS costed_lines, SUM(cost_stamped = 1 AND cost IS NULL) AS uncosted_lines
        FROM lines GROUP BY {key} HAVING SUM(qty) != 0)
    SELECT sold.*, name, measure FROM sold JOIN {latest_names} USING (catalog_item_id, brand)
     ORDER BY gross_minor DESC, brand, {key})sql",
      fmt::arg("columns", line_columns_sql()), fmt::arg("sold_lines", sold_lines_sql()),
      fmt::arg("key", item_key_sql), fmt::arg("costed_net", costed_net_sql("gross - discount")),
      fmt::arg("latest_names", latest_names_sql));
  return db.all<ReportItemRow>(sql, range.from, range.to, venue_vat_bp);
}

Result<ItemRows> returns(db::Connection& db, DateRange range, std::optional<i64> venue_vat_bp) {
  static const auto net = returned_part_sql("gross - discount");
  static const auto sql = fmt::format(
      R"sql(
    WITH lines AS MATERIALIZED (
      SELECT {columns}, oi.name, oi.measure, rl.qty_milli AS returned_milli, rl.restock
        FROM returns r CROSS JOIN return_lines rl ON rl.return_id = r.id
        JOIN order_items oi ON oi.id = rl.order_item_id JOIN orders o ON o.id = oi.order_id
       WHERE r.business_date BETWEEN ?1 AND ?2 AND oi.source IS NOT 'share')
    SELECT {key}, name, measure, SUM(returned_milli) AS returned_qty_milli,
           COALESCE(SUM({net}), 0) AS returned_net_minor, {costed_net} AS returned_costed_net_minor,
           COALESCE(SUM(IIF(restock = 1, {cost}, 0)), 0) AS returned_cost_minor
      FROM lines GROUP BY brand, {key})sql",
      fmt::arg("columns", line_columns_sql()), fmt::arg("key", item_key_sql), fmt::arg("net", net),
      fmt::arg("costed_net", costed_net_sql(net)), fmt::arg("cost", returned_part_sql("cost")));
  return db.all<ReportItemRow>(sql, range.from, range.to, venue_vat_bp);
}

void add_returns(ItemRows& rows, ReportItemRow returned) {
  const auto sold = std::ranges::find(rows, key_of(returned), key_of);
  if (sold == rows.end()) return rows.push_back(std::move(returned));
  sold->returned_qty_milli = returned.returned_qty_milli;
  sold->returned_net_minor = returned.returned_net_minor;
  sold->returned_costed_net_minor = returned.returned_costed_net_minor;
  sold->returned_cost_minor = returned.returned_cost_minor;
}

}  // namespace

Result<ItemRows> item_sales_report(db::Connection& db, DateRange range) {
  const auto venue_vat_bp = TRY(config::venue_tax_rates(db, std::nullopt, false));
  auto rows = TRY(sales(db, range, venue_vat_bp));
  auto returned_rows = TRY(returns(db, range, venue_vat_bp));
  for (auto& returned : returned_rows) add_returns(rows, std::move(returned));
  return rows;
}

Result<std::vector<ReportItemDayRow>> item_history_report(db::Connection& db, DateRange range,
                                                          std::string_view brand,
                                                          std::string_view catalog_item_id) {
  static const auto sql = fmt::format(R"sql(
    SELECT o.business_date, o.channel, oi.daypart, SUM(oi.qty) AS qty,
           SUM(COALESCE(oi.qty_milli, oi.qty * 1000)) AS qty_milli, MAX(oi.measure) AS measure,
           SUM(oi.line_total_minor) AS gross_minor, SUM({}) AS discount_minor
      FROM {} AND oi.brand = ?3 AND oi.catalog_item_id = ?4
     GROUP BY 1, 2, 3 HAVING SUM(oi.qty) != 0
     ORDER BY 1, 2, 3)sql",
                                      line_discounts_sql, sold_lines_sql());
  return db.all<ReportItemDayRow>(sql, range.from, range.to, brand, catalog_item_id);
}

}  // namespace tessaron::queries
