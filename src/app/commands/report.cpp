/*
 * Turns report queries into commands. Two function templates, one for a single business date and
 * one for a range, take the query as a template argument and run it inside `call.read`. The macros
 * below them name one instance per report and register it. A report that needs more arguments than
 * those has a handler of its own.
 */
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

// The query is a template argument, so each report gets a separate function with the same plain
// signature and nothing to store. A query fits here if it can be called with a connection and a
// string view of the date.
template <auto report>
auto of_date(Call& call, const DateOrToday& date) {
  // The return type is spelled out because the body has several returns, and the one inside `TRY`
  // hands back an error instead of a report. Deduction would need them all to have one type. The
  // call in `decltype` is never run; it only supplies the type.
  return call.read([&](db::Connection& db) -> decltype(report(db, std::string_view())) {
    // A date that was given is used as it stands, even when today could not be worked out.
    if (date) return report(db, *date);
    // Today is worked out on the connection that the report then uses, from the call's clock. If
    // that fails, the error is returned and the report does not run.
    return report(db, TRY(queries::current_business_date(db, call.clock().now())));
  });
}

// Both ends are required and go on as they were sent; neither their order nor their format is
// checked here.
template <auto report>
auto of_range(Call& call, const std::string& from, const std::string& to) {
  return call.read([&](db::Connection& db) { return report(db, queries::DateRange{from, to}); });
}

/// A report of one business date, or of today when none is given.
#define DATE_REPORT(name, report, doc)       \
  constexpr auto& name = of_date<&(report)>; \
  SLOW_COMMAND(name, "businessDate", doc)

/// A report of the business dates from `from` to `to`.
#define RANGE_REPORT(name, report, doc)       \
  constexpr auto& name = of_range<&(report)>; \
  SLOW_COMMAND(name, "from, to", doc)

// The first argument serves twice, as the name of the reference to the template instance and as
// the name that is registered, so it must be unique within this namespace.
DATE_REPORT(get_day_summary, queries::query_day_summary, "The summary of a business date, or of today.");
DATE_REPORT(report_hourly, queries::hourly_report,
            "A date's closed orders by the hour in which they closed.");
DATE_REPORT(report_occupancy, queries::occupancy_report, "How full the room got in each hour of a date.");
DATE_REPORT(get_external_offer_counts, queries::external_offer_counts,
            "A date's platform offers that were rejected or cancelled.");
RANGE_REPORT(report_money_stamps, queries::money_stamps_in_range,
             "The currencies that the range's orders were opened in.");
RANGE_REPORT(report_range_days, queries::range_days_report, "The totals of each business date that traded.");
RANGE_REPORT(report_range_revenue, queries::range_revenue_report,
             "Revenue by business date, brand, channel and platform.");
RANGE_REPORT(report_payment_mix, queries::payment_mix_report, "What was kept, by payment method.");
RANGE_REPORT(report_staff_sales, queries::staff_sales_report,
             "Each person's sales, tips, discounts, comps and voids.");
RANGE_REPORT(report_table_turns, queries::table_turns_report, "How often and how long each table was held.");
RANGE_REPORT(report_service_times, queries::service_times_report,
             "How long tickets took at each kitchen station.");
RANGE_REPORT(report_item_sales, queries::item_sales_report, "Sales, costs and returns by item.");
RANGE_REPORT(report_platform_items, queries::platform_items_report,
             "What sold through each delivery platform.");
RANGE_REPORT(report_platform_orders, queries::platform_orders_report,
             "Every offer of a delivery platform, sold or not.");

// Written by hand because `of_range` passes a query nothing but the range, and this one also needs
// the brand and the item.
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
