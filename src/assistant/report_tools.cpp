// The reports an assistant reads: a range of business dates or one date, each row as its screen shows it.

#include "assistant/tool_call.h"

#include <type_traits>

#include "queries/day_summary.h"
#include "queries/item_report.h"
#include "queries/platform_report.h"
#include "queries/sales_report.h"
#include "queries/service_report.h"

namespace tessaron::assistant {
namespace {

/// A day's report names one business date: the first and the last of its range.
Tool<Range> read_tool_day(const Call& call) {
  const auto date = TRY(read_tool_business_date(call));
  return Range{date, date};
}

/// The rows of a report over a range of business dates, or over one day where its query takes the date alone,
/// with the currency of the same dates where its rows carry money.
template <class Row, class Dates>
Tool<> report(const Call& call, Result<std::vector<Row>> (*query)(db::Connection&, Dates), bool carries_money,
              std::string_view what) {
  constexpr bool is_day = std::is_same_v<Dates, std::string_view>;
  const auto range = TRY(is_day ? read_tool_day(call) : read_tool_date_range(call));
  std::optional<json::Value> money;
  if (carries_money) money = TRY(assistant_money_block(call, range.from, range.to));
  const auto rows = TRY(readable([&] {
    if constexpr (is_day) {
      return query(call.db, range.from);
    } else {
      return query(call.db, range.dates());
    }
  }()));
  auto scope = is_day ? day_scope(range.from, rows.size(), what) : range_scope(range, rows.size(), what);
  return package_tool_answer(std::move(scope), std::move(money), rows_of(rows));
}

Tool<> day_summary(const Call& call) {
  const auto date = TRY(read_tool_business_date(call));
  auto money = TRY(assistant_money_block(call, date, date));
  const auto summary = TRY(readable(queries::query_day_summary(call.db, date)));
  return package_tool_answer(
      json::Object{{"businessDate", date}, {"says", fmt::format("The whole of business date {}.", date)}},
      std::move(money), json::to_value(summary));
}

// clang-format off
const Runnable tools[] = {
    {"report_days", [](const Call& call) { return report(call, queries::range_days_report, true, "business dates that traded"); }},
    {"report_items", [](const Call& call) { return report(call, queries::item_sales_report, true, "item rows"); }},
    {"platform_hours", [](const Call& call) { return report(call, queries::platform_hours_report, true, "platform \u00d7 listing \u00d7 date \u00d7 hour rows with offers"); }},
    {"platform_endings", [](const Call& call) { return report(call, queries::platform_endings_report, false, "platform ending rows"); }},
    {"platform_items", [](const Call& call) { return report(call, queries::platform_items_report, true, "platform item rows"); }},
    {"report_staff", [](const Call& call) { return report(call, queries::staff_sales_report, true, "people who sold"); }},
    {"report_hours", [](const Call& call) { return report(call, queries::hourly_report, true, "hours that traded"); }},
    {"report_payments", [](const Call& call) { return report(call, queries::payment_mix_report, true, "payment methods used"); }},
    {"report_service_times", [](const Call& call) { return report(call, queries::service_times_report, false, "stations"); }},
    {"report_table_turns", [](const Call& call) { return report(call, queries::table_turns_report, false, "tables"); }},
    {"report_occupancy", [](const Call& call) { return report(call, queries::occupancy_report, false, "hours with anyone in"); }},
    {"day_summary", day_summary},
};
// clang-format on

}  // namespace

std::span<const Runnable> report_tools() {
  return tools;
}

}  // namespace tessaron::assistant
