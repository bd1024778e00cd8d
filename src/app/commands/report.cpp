#include "app/command.h"
#include "queries/business_date.h"
#include "queries/day_summary.h"
#include "queries/item_report.h"
#include "queries/platform_report.h"
#include "queries/sales_report.h"
#include "queries/service_report.h"

namespace tessaron::app {
namespace {

using DateOrToday = std::optional<std::string>;

template <class Report>
Result<Report> of_date(Call& call, const DateOrToday& date,
                       Result<Report> (*report)(db::Connection&, std::string_view)) {
  return call.read([&](db::Connection& db) -> Result<Report> {
    // A date that was given is used as it stands, even when today could not be worked out.
    if (date) return report(db, *date);
    return report(db, TRY(queries::current_business_date(db, call.clock().now())));
  });
}

template <class Report>
Result<Report> of_range(Call& call, queries::DateRange range,
                        Result<Report> (*report)(db::Connection&, queries::DateRange)) {
  return call.read([&](db::Connection& db) { return report(db, range); });
}

auto get_day_summary(Call& call, const DateOrToday& date) {
  return of_date(call, date, queries::query_day_summary);
}
SLOW_COMMAND(get_day_summary, "businessDate", "The summary of a business date, or of today.");

auto report_hourly(Call& call, const DateOrToday& date) {
  return of_date(call, date, queries::hourly_report);
}
SLOW_COMMAND(report_hourly, "businessDate", "A date's closed orders by the hour in which they closed.");

auto report_occupancy(Call& call, const DateOrToday& date) {
  return of_date(call, date, queries::occupancy_report);
}
SLOW_COMMAND(report_occupancy, "businessDate", "How full the room got in each hour of a date.");

auto get_external_offer_counts(Call& call, const DateOrToday& date) {
  return of_date(call, date, queries::external_offer_counts);
}
SLOW_COMMAND(get_external_offer_counts, "businessDate",
             "A date's platform offers that were rejected or cancelled.");

auto report_money_stamps(Call& call, const std::string& from, const std::string& to) {
  return of_range(call, {from, to}, queries::money_stamps_in_range);
}
SLOW_COMMAND(report_money_stamps, "from, to", "The currencies that the range's orders were opened in.");

auto report_range_days(Call& call, const std::string& from, const std::string& to) {
  return of_range(call, {from, to}, queries::range_days_report);
}
SLOW_COMMAND(report_range_days, "from, to", "The totals of each business date that traded.");

auto report_range_revenue(Call& call, const std::string& from, const std::string& to) {
  return of_range(call, {from, to}, queries::range_revenue_report);
}
SLOW_COMMAND(report_range_revenue, "from, to", "Revenue by business date, brand, channel and platform.");

auto report_payment_mix(Call& call, const std::string& from, const std::string& to) {
  return of_range(call, {from, to}, queries::payment_mix_report);
}
SLOW_COMMAND(report_payment_mix, "from, to", "What was kept, by payment method.");

auto report_staff_sales(Call& call, const std::string& from, const std::string& to) {
  return of_range(call, {from, to}, queries::staff_sales_report);
}
SLOW_COMMAND(report_staff_sales, "from, to", "Each person's sales, tips, discounts, comps and voids.");

auto report_table_turns(Call& call, const std::string& from, const std::string& to) {
  return of_range(call, {from, to}, queries::table_turns_report);
}
SLOW_COMMAND(report_table_turns, "from, to", "How often and how long each table was held.");

auto report_service_times(Call& call, const std::string& from, const std::string& to) {
  return of_range(call, {from, to}, queries::service_times_report);
}
SLOW_COMMAND(report_service_times, "from, to", "How long tickets took at each kitchen station.");

auto report_item_sales(Call& call, const std::string& from, const std::string& to) {
  return of_range(call, {from, to}, queries::item_sales_report);
}
SLOW_COMMAND(report_item_sales, "from, to", "Sales, costs and returns by item.");

auto report_platform_items(Call& call, const std::string& from, const std::string& to) {
  return of_range(call, {from, to}, queries::platform_items_report);
}
SLOW_COMMAND(report_platform_items, "from, to", "What sold through each delivery platform.");

auto report_platform_orders(Call& call, const std::string& from, const std::string& to) {
  return of_range(call, {from, to}, queries::platform_orders_report);
}
SLOW_COMMAND(report_platform_orders, "from, to", "Every offer of a delivery platform, sold or not.");

auto report_item_history(Call& call, const std::string& from, const std::string& to, const std::string& brand,
                         const std::string& catalog_item_id) {
  return call.read([&](auto& db) {
    return queries::item_history_report(db, {from, to}, brand, catalog_item_id);
  });
}
SLOW_COMMAND(report_item_history, "from, to, brand, catalogItemId",
             "One item's sales by business date, channel and daypart.");

}  // namespace
}  // namespace tessaron::app
