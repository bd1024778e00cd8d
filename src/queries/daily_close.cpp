/*
 * Builds the closing figures of one business date on top of the day summary. The date's line sales
 * are read once and serve both the summary's revenue and the sales per item, so the two rest on
 * the same rows. Charges are folded from the summary's rows, while the currency, the Z report
 * references and the payments are read on their own. Tips are summed last, from the payment rows.
 */
#include "queries/daily_close.h"

#include <algorithm>
#include <map>

#include "db/fill.h"
#include "queries/day_summary.h"
#include "queries/sales_report.h"

namespace tessaron::queries {
namespace {

Result<std::vector<std::string>> z_report_refs(db::Connection& db, std::string_view date) {
  return db.all<std::string>(R"sql(
    SELECT z_report_ref FROM register_sessions
     WHERE business_date = ?1 AND z_report_ref IS NOT NULL ORDER BY opened_at)sql",
                             date);
}

Result<std::vector<ClosePaymentRow>> close_payments(db::Connection& db, std::string_view date) {
  // Null and empty platforms fall into one group. MAX skips nulls, so a row's platform is null
  // only if its whole group is.
  static const auto sql = fmt::format(R"sql(
    SELECT method, MAX(platform) AS platform, SUM(kept_minor) AS amount_minor, SUM(tip_minor) AS tip_minor
      FROM {} GROUP BY method, COALESCE(platform, '') ORDER BY 1, 2)sql",
                                      takings_sql);
  return db.all<ClosePaymentRow>(sql, date, date);
}

/// `charges` come in the order of their ids.
std::vector<CloseChargeRow> over_all_channels(const std::vector<DayChargeRow>& charges) {
  std::vector<CloseChargeRow> rows;
  for (const auto& charge : charges) {
    // Only neighbours are compared, so an id that came back later would start a second row. Rows
    // of 300 and 200 for two channels of one charge become a single 500 under the first row's
    // label.
    if (rows.empty() || rows.back().charge_id != charge.charge_id) {
      rows.push_back({.charge_id = charge.charge_id, .label = charge.label});
    }
    rows.back().amount_minor += charge.amount_minor;
  }
  return rows;
}

std::vector<CloseItemSalesRow> close_item_sales(std::span<const LineSale> sales) {
  // The map's key also sets the order of the rows; within an item, sales without a daypart come
  // first.
  std::map<std::tuple<std::string, std::string, std::optional<std::string>>, CloseItemSalesRow> items;
  for (const auto& sale : sales) {
    auto& item = items[{sale.brand, sale.catalog_item_id, sale.daypart}];
    item.qty += sale.qty;
    item.gross_minor += sale.line_total_minor;
    item.discount_minor += sale.discount_minor + sale.order_discount_share_minor;
  }

  std::vector<CloseItemSalesRow> rows;
  for (auto& [key, item] : items) {
    // Quantities of 2 and -2 cancel out and drop the item.
    if (item.qty == 0) continue;
    std::tie(item.brand, item.catalog_item_id, item.daypart) = key;
    // A gross of 1000 with discounts of 1200 gives a net of 0, not -200.
    item.net_minor = std::max<i64>(item.gross_minor - item.discount_minor, 0);
    rows.push_back(std::move(item));
  }
  return rows;
}

/// Orders from before currencies were recorded do not make a day mixed.
void name_currency(DailyCloseView& close, std::vector<MoneyStampRow> stamps) {
  std::erase_if(stamps, [](const MoneyStampRow& stamp) { return !stamp.currency; });
  // With no stamp left the day is not mixed, and its currency stays unset; with several it is
  // mixed, and no single currency is named.
  close.currency_mixed = stamps.size() > 1;
  if (stamps.size() != 1) return;
  close.currency = stamps.front().currency;
  close.currency_digits = stamps.front().currency_digits;
}

}  // namespace

Result<DailyCloseView> daily_close_view(db::Connection& db, std::string_view business_date) {
  const auto sales = TRY(line_sales_of_date(db, business_date));
  const auto summary = TRY(summarise_day(db, business_date, sales));
  // The date, the discounts, comps, voids, rounding, write-offs and what is unsettled are the summary's.
  auto close = db::fill<DailyCloseView>(summary);
  close.revenue = summary.revenue;
  close.charges = over_all_channels(summary.charges);
  close.item_sales = close_item_sales(sales);
  name_currency(close, TRY(money_stamps_in_range(db, {business_date, business_date})));
  close.z_report_refs = TRY(z_report_refs(db, business_date));
  close.payments = TRY(close_payments(db, business_date));
  for (const auto& payment : close.payments) close.tips_minor += payment.tip_minor;
  return close;
}

}  // namespace tessaron::queries
