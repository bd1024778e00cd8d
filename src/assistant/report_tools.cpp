// The reports an assistant reads: a range of business dates or one date, each row as its screen shows it.

#include "assistant/tool_call.h"

#include "queries/day_summary.h"
#include "queries/item_report.h"
#include "queries/platform_report.h"
#include "queries/sales_report.h"
#include "queries/service_report.h"

namespace tessaron::assistant {
namespace {

template <class Row>
using RangeQuery = Result<std::vector<Row>> (*)(db::Connection&, queries::DateRange);

template <class Row>
Tool<> range_report(const Call& call, RangeQuery<Row> query, bool carries_money, std::string_view what) {
  const auto range = TRY(read_tool_date_range(call));
  std::optional<json::Value> money;
  if (carries_money) money = TRY(assistant_money_block(call, range.from, range.to));
  const auto rows = TRY(readable(query(call.db, range.dates())));
  return package_tool_answer(range_scope(range, rows.size(), what), std::move(money), rows_of(rows));
}

template <class Row>
using DayQuery = Result<std::vector<Row>> (*)(db::Connection&, std::string_view);

template <class Row>
Tool<> day_report(const Call& call, DayQuery<Row> query, bool carries_money, std::string_view what) {
  const auto date = TRY(read_tool_business_date(call));
  std::optional<json::Value> money;
  if (carries_money) money = TRY(assistant_money_block(call, date, date));
  const auto rows = TRY(readable(query(call.db, date)));
  return package_tool_answer(day_scope(date, rows.size(), what), std::move(money), rows_of(rows));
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
    {"report_days", [](const Call& call) { return range_report(call, queries::range_days_report, true, "business dates that traded"); }},
    {"report_items", [](const Call& call) { return range_report(call, queries::item_sales_report, true, "item rows"); }},
    {"platform_hours", [](const Call& call) { return range_report(call, queries::platform_hours_report, true, "platform \u00d7 listing \u00d7 date \u00d7 hour rows with offers"); }},
    {"platform_endings", [](const Call& call) { return range_report(call, queries::platform_endings_report, false, "platform ending rows"); }},
    {"platform_items", [](const Call& call) { return range_report(call, queries::platform_items_report, true, "platform item rows"); }},
    {"report_staff", [](const Call& call) { return range_report(call, queries::staff_sales_report, true, "people who sold"); }},
    {"report_hours", [](const Call& call) { return day_report(call, queries::hourly_report, true, "hours that traded"); }},
    {"report_payments", [](const Call& call) { return range_report(call, queries::payment_mix_report, true, "payment methods used"); }},
    {"report_service_times", [](const Call& call) { return range_report(call, queries::service_times_report, false, "stations"); }},
    {"report_table_turns", [](const Call& call) { return range_report(call, queries::table_turns_report, false, "tables"); }},
    {"report_occupancy", [](const Call& call) { return day_report(call, queries::occupancy_report, false, "hours with anyone in"); }},
    {"day_summary", day_summary},
};
// clang-format on

}  // namespace

std::span<const Runnable> report_tools() {
  return tools;
}

}  // namespace tessaron::assistant
