#include "assistant/tools.h"

#include "assistant/catalogue.h"
#include "base/calendar.h"
#include "base/text.h"
#include "config/catalog_document.h"
#include "config/permissions.h"
#include "config/settings.h"
#include "config/tax.h"
#include "config/venue_settings.h"
#include "json/json.h"
#include "model/device_role.h"
#include "projection/drawer.h"
#include "projection/event_log.h"
#include "queries/business_date.h"
#include "queries/day_summary.h"
#include "queries/event_search.h"
#include "queries/item_report.h"
#include "queries/order_list.h"
#include "queries/order_view.h"
#include "queries/platform_report.h"
#include "queries/sales_report.h"
#include "queries/service_report.h"
#include "queries/staff.h"
#include "queries/withheld_fields.h"

namespace tessaron::assistant {
namespace {

using queries::DateRange;

constexpr std::string_view read_error_text = "this venue's records could not be read just now.";

std::unexpected<std::string> refuse(std::string sentence) {
  return std::unexpected(std::move(sentence));
}

/// A storage failure, which the assistant is never told the cause of.
template <class T>
Tool<T> readable(Result<T> read) {
  if (read) {
    if constexpr (std::is_void_v<T>) {
      return {};
    } else {
      return *std::move(read);
    }
  }
  log::error("agent tool query failed: {}", read.error().describe());
  return refuse(std::string(read_error_text));
}

/// What a tool was called with and when.
struct Call {
  db::Connection& db;
  const Clock& clock;
  const json::Value& arguments;
  bool reads_customers;  ///< The person may read the customers, and with them how to reach each.

  /// The member, when the arguments are an object that has it.
  const json::Value* member(std::string_view key) const { return arguments.find(key); }
};

/// A person's grants as an assistant holds them. The device actors are no people, so an assistant bound to
/// one of them holds nothing.
Result<PermissionSet> assistant_grants(db::Connection& db, std::string_view staff_id) {
  if (device_actor(staff_id)) return PermissionSet();
  return config::staff_grants(db, staff_id);
}

// Arguments.

std::optional<std::string> read_tool_text(const Call& call, std::string_view key) {
  const auto* value = call.member(key);
  if (!value || !value->string()) return std::nullopt;
  auto text = trim(*value->string());
  if (text.empty()) return std::nullopt;
  return text;
}

std::string shape_refusal(std::string_view key, std::string_view text) {
  return fmt::format("{} must be a business date shaped YYYY-MM-DD; got {}.", key, json::quote(text));
}

Tool<std::string> parse_tool_date(std::string text, std::string_view key) {
  const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
  bool shaped = text.size() == 10;
  for (std::size_t i = 0; shaped && i < text.size(); ++i) {
    shaped = (i == 4 || i == 7) ? text[i] == '-' : is_digit(text[i]);
  }
  if (!shaped) return refuse(shape_refusal(key, text));
  return text;
}

Tool<std::optional<std::string>> read_tool_bound(const Call& call, std::string_view key) {
  auto text = read_tool_text(call, key);
  if (!text) return std::nullopt;
  return TRY(parse_tool_date(*std::move(text), key));
}

Tool<std::string> today(const Call& call) {
  const auto rule = TRY(readable(queries::business_date_rule(call.db)));
  return queries::business_date_at(rule, call.clock.now());
}

Tool<std::string> read_tool_business_date(const Call& call) {
  if (auto given = read_tool_text(call, "businessDate"))
    return parse_tool_date(*std::move(given), "businessDate");
  return today(call);
}

i64 max_range_days(db::Connection& db) {
  constexpr i64 usual = 92;
  const auto days = config::read(db, settings::agent_max_range_days_in_service);
  return days ? *days : usual;
}

/// While the venue trades, a range read has a cap, so that an assistant does not compete with the till.
Tool<void> clamp_assistant_date_range(const Call& call, const std::string& from, const std::string& to) {
  const auto session = TRY(readable(projection::query_open_register_session(call.db)));
  if (!session) return {};
  const auto cap = max_range_days(call.db);
  // A date on no calendar cannot be measured, and would otherwise let any range through.
  const auto first = parse_date(from);
  if (!first) return refuse(shape_refusal("from", from));
  const auto last = parse_date(to);
  if (!last) return refuse(shape_refusal("to", to));
  const auto days = *last - *first;
  if (days < cap) return {};
  return refuse(fmt::format(
      "That range covers {} days and a register session is open. While the venue is trading, a read here is "
      "capped at {} days so it does not compete with the till. Ask for a narrower range, or ask again after the "
      "close.",
      days + 1, cap));
}

Tool<void> check_order(const std::string& from, const std::string& to) {
  if (from > to) return refuse(fmt::format("from ({}) is after to ({}).", from, to));
  return {};
}

struct Range {
  std::string from;
  std::string to;

  DateRange dates() const { return {from, to}; }
};

Tool<Range> read_tool_date_range(const Call& call) {
  auto from = read_tool_text(call, "from");
  if (!from) return refuse("from is required.");
  auto from_date = TRY(parse_tool_date(*std::move(from), "from"));
  auto to = read_tool_text(call, "to");
  if (!to) return refuse("to is required.");
  auto to_date = TRY(parse_tool_date(*std::move(to), "to"));
  TRY(check_order(from_date, to_date));
  TRY(clamp_assistant_date_range(call, from_date, to_date));
  return Range{std::move(from_date), std::move(to_date)};
}

Tool<std::string> read_tool_order_id(const Call& call) {
  auto id = read_tool_text(call, "orderId");
  if (!id) return refuse("orderId is required.");
  return *std::move(id);
}

bool read_tool_flag(const Call& call, std::string_view key) {
  const auto* value = call.member(key);
  return value && value->boolean().value_or(false);
}

std::vector<std::string> read_tool_list(const Call& call, std::string_view key) {
  std::vector<std::string> texts;
  const auto* value = call.member(key);
  if (!value || !value->array()) return texts;
  for (const auto& element : *value->array()) {
    if (const auto* text = element.string()) texts.push_back(*text);
  }
  return texts;
}

i64 read_tool_limit(const Call& call, i64 usual, i64 cap) {
  i64 limit = usual;
  if (const auto* value = call.member("limit")) {
    if (value->kind() == json::Value::Kind::Negative || value->kind() == json::Value::Kind::Unsigned) {
      if (const auto whole = value->integer()) limit = *whole;
    }
  }
  return std::clamp<i64>(limit, 1, cap);
}

// Answers.

json::Value range_scope(const Range& range, std::size_t count, std::string_view what) {
  return json::Object{{"from", range.from},
                      {"to", range.to},
                      {"basis", "business date, inclusive at both ends"},
                      {"rowCount", count},
                      {"says", fmt::format("{} {}, between business dates {} and {} inclusive.", count, what,
                                           range.from, range.to)}};
}

json::Value day_scope(const std::string& date, std::size_t count, std::string_view what) {
  return json::Object{{"businessDate", date},
                      {"rowCount", count},
                      {"says", fmt::format("{} {} on business date {}.", count, what, date)}};
}

/// The currency of every amount between the two dates, none when no order there has one. Amounts in two
/// currencies are never added up.
Tool<std::optional<json::Value>> assistant_money_block(const Call& call, std::string_view from,
                                                       std::string_view to) {
  auto stamps = TRY(readable(queries::money_stamps_in_range(call.db, {from, to})));
  std::erase_if(stamps, [](const MoneyStampRow& stamp) { return !stamp.currency; });
  if (stamps.empty()) return std::nullopt;
  if (stamps.size() > 1) {
    std::vector<std::string> codes;
    for (const auto& stamp : stamps) codes.push_back(*stamp.currency);
    std::ranges::sort(codes);
    return refuse(fmt::format(
        "These days are in {} currencies ({}) \u2014 totals are not summed across a currency change. Each day's "
        "own figures stand. Ask for one currency's days at a time.",
        codes.size(), join(codes, ", ")));
  }
  return json::Value(
      json::Object{{"currency", *stamps.front().currency},
                   {"minorUnitDigits", stamps.front().currency_digits},
                   {"says", "Every amount below is a whole number of minor units in this currency."}});
}

json::Value package_tool_answer(json::Value scope, std::optional<json::Value> money, json::Value rows) {
  json::Object answer{{"scope", std::move(scope)}, {"rows", std::move(rows)}};
  if (money) answer.emplace("money", *std::move(money));
  return answer;
}

template <class Row>
json::Value rows_of(const std::vector<Row>& rows) {
  return json::to_value(rows);
}

// Reports.

template <class Row>
using RangeQuery = Result<std::vector<Row>> (*)(db::Connection&, DateRange);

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

// The venue.

json::Value stored_or_null(db::Connection& db, std::string_view key) {
  const auto text = config::venue_config_value(db, key);
  return text && *text ? json::Value(**text) : json::Value();
}

json::Value document_or_null(db::Connection& db, std::string_view key) {
  const auto text = config::venue_config_value(db, key);
  if (!text || !*text) return nullptr;
  auto document = json::parse(**text);
  return document ? *std::move(document) : json::Value();
}

std::string utc_date(Instant time) {
  const std::chrono::year_month_day day{std::chrono::floor<std::chrono::days>(time)};
  return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(day.year()), static_cast<unsigned>(day.month()),
                     static_cast<unsigned>(day.day()));
}

Tool<> venue_facts(const Call& call) {
  const auto business_date = TRY(today(call));
  const auto currency = TRY(readable(config::venue_currency(call.db)));
  return package_tool_answer(
      json::Object{{"says", "This venue, as it stands right now."}}, std::nullopt,
      json::Object{
          {"venueName", stored_or_null(call.db, settings::venue_name.key)},
          {"currency", currency.currency},
          {"minorUnitDigits", currency.digits},
          {"timeZone", stored_or_null(call.db, settings::venue_timezone.key)},
          {"businessDateToday", business_date},
          {"calendarDateToday", utc_date(call.clock.now())},
          {"says",
           "businessDateToday is the day this venue is trading under. A service that runs past midnight "
           "keeps the date it opened on, so it is not always the calendar date."}});
}

Tool<> platform_terms_and_campaigns(const Call& call) {
  const auto currency = TRY(readable(config::venue_currency(call.db)));
  return package_tool_answer(
      json::Object{
          {"says",
           "The commission terms and campaigns this venue entered itself, as they stand now. Absent or "
           "null means none entered."}},
      json::Object{{"currency", currency.currency},
                   {"minorUnitDigits", currency.digits},
                   {"says", "perOrderMinor is a whole number of minor units in this currency."}},
      json::Object{{"commissionTerms", document_or_null(call.db, settings::intake_commission_terms.key)},
                   {"declaredCampaigns", document_or_null(call.db, settings::intake_campaigns.key)},
                   {"venueVatRateBp", document_or_null(call.db, settings::venue_vat_rate_bp.key)}});
}

// Orders and the log.

constexpr std::string_view complete = "That is all of them.";
constexpr std::string_view cut_short = "The limit cut this short \u2014 these are not all of them.";

Tool<> orders_list(const Call& call) {
  const auto date = TRY(read_tool_business_date(call));
  const bool open_only = read_tool_flag(call, "openOnly");
  auto money = TRY(assistant_money_block(call, date, date));
  const auto rows = TRY(readable(queries::orders_of_business_date(call.db, date, open_only)));
  const auto what = open_only ? "orders still open" : "orders, open and closed";
  return package_tool_answer(
      json::Object{{"businessDate", date},
                   {"openOnly", open_only},
                   {"rowCount", rows.size()},
                   {"says", fmt::format("{} {} on business date {}.", rows.size(), what, date)}},
      std::move(money), rows_of(rows));
}

/// Which dates a search covered, in words: `date` is what a single date is called, "business date " or none.
std::string bounds_in_words(const std::optional<std::string>& from, const std::optional<std::string>& to,
                            std::string_view date, std::string_view dates, std::string_view unbounded) {
  if (from && to) return fmt::format(" between {}{} and {}", dates, *from, *to);
  if (from) return fmt::format(" from {}{} on", date, *from);
  if (to) return fmt::format(" up to {}{}", date, *to);
  return std::string(unbounded);
}

std::string order_search_says(const queries::OrderSearch& search, std::size_t count, bool truncated) {
  auto says = fmt::format("{} {}", count, search.open_only ? "open orders" : "orders");
  says += bounds_in_words(search.from, search.to, "business date ", "business dates ",
                          " over every date the venue holds");
  if (search.query) says += ", matching " + json::quote(*search.query);
  if (search.customer_id) says += ", for customer " + *search.customer_id;
  says += ".";
  if (truncated)
    says += " The limit cut this short \u2014 these are not all of them, so do not count them as a total.";
  return says;
}

Tool<> orders_search(const Call& call) {
  queries::OrderSearch search;
  search.from = TRY(read_tool_bound(call, "from"));
  search.to = TRY(read_tool_bound(call, "to"));
  if (search.from && search.to) {
    TRY(check_order(*search.from, *search.to));
    TRY(clamp_assistant_date_range(call, *search.from, *search.to));
  }
  search.open_only = read_tool_flag(call, "openOnly");
  search.query = read_tool_text(call, "query");
  search.customer_id = read_tool_text(call, "customerId");
  search.limit = read_tool_limit(call, 100, 500);
  std::optional<json::Value> money;
  if (search.from && search.to) money = TRY(assistant_money_block(call, *search.from, *search.to));
  const auto found = TRY(readable(queries::search_orders_in_period(call.db, search)));
  return package_tool_answer(
      json::Object{{"from", search.from},
                   {"to", search.to},
                   {"openOnly", search.open_only},
                   {"query", search.query},
                   {"customerId", search.customer_id},
                   {"limit", search.limit},
                   {"rowCount", found.rows.size()},
                   {"truncated", found.truncated},
                   {"says", order_search_says(search, found.rows.size(), found.truncated)}},
      std::move(money), rows_of(found.rows));
}

Tool<> order_get(const Call& call) {
  const auto id = TRY(read_tool_order_id(call));
  const auto order = TRY(readable(queries::order_view(call.db, id)));
  if (!order) return refuse(fmt::format("There is no order with the id {}.", id));
  auto money = TRY(assistant_money_block(call, order->business_date, order->business_date));
  return package_tool_answer(
      json::Object{{"orderId", order->id},
                   {"businessDate", order->business_date},
                   {"says", fmt::format("One order, opened on business date {}.", order->business_date)}},
      std::move(money), json::to_value(*order));
}

Tool<> order_events(const Call& call) {
  const auto id = TRY(read_tool_order_id(call));
  auto events = TRY(readable(projection::order_event_history(call.db, id)));
  if (!call.reads_customers) {
    for (auto& event : events)
      event.payload = queries::payload_without(event.event_type, event.payload, json::Contact);
  }
  return package_tool_answer(
      json::Object{{"orderId", id},
                   {"rowCount", events.size()},
                   {"says", fmt::format("{} events on order {}, oldest first.", events.size(), id)}},
      std::nullopt, rows_of(events));
}

Tool<> event_log(const Call& call) {
  queries::EventSearch search;
  search.withhold_contacts = !call.reads_customers;
  search.from = TRY(read_tool_bound(call, "from"));
  search.to = TRY(read_tool_bound(call, "to"));
  const auto types = read_tool_list(call, "types");
  search.actor_staff_id = read_tool_text(call, "actorStaffId");
  search.text = read_tool_text(call, "query");
  const auto limit = read_tool_limit(call, 200, 1000);
  const auto found = TRY(readable(queries::search_event_log(call.db, search, types, limit)));

  auto says = fmt::format("{} events", found.rows.size());
  says += bounds_in_words(search.from, search.to, "", "", " over the whole log");
  if (!types.empty()) says += ", of types " + join(types, ", ");
  says += ". ";
  says += found.truncated ? cut_short : complete;

  json::Array type_list(types.begin(), types.end());
  return package_tool_answer(json::Object{{"from", search.from},
                                          {"to", search.to},
                                          {"types", std::move(type_list)},
                                          {"actorStaffId", search.actor_staff_id},
                                          {"query", search.text},
                                          {"limit", limit},
                                          {"rowCount", found.rows.size()},
                                          {"truncated", found.truncated},
                                          {"says", std::move(says)}},
                             std::nullopt, rows_of(found.rows));
}

Tool<> staff_list(const Call& call) {
  const auto staff = TRY(readable(queries::query_staff_list(call.db)));
  const auto active = std::ranges::count_if(staff, &StaffView::active);
  return package_tool_answer(json::Object{{"rowCount", staff.size()},
                                          {"says", fmt::format("{} people on the roster, {} of them active.",
                                                               staff.size(), active)}},
                             std::nullopt, rows_of(staff));
}

Tool<> catalog(const Call& call) {
  const auto brand = read_tool_text(call, "brand");
  if (!brand) {
    const auto sizes = TRY(readable(config::catalog_cache_sizes(call.db)));
    return package_tool_answer(
        json::Object{
            {"rowCount", sizes.size()},
            {"says", fmt::format("{} brands have a catalog here. Ask again with one of these brand ids for "
                                 "its items.",
                                 sizes.size())}},
        std::nullopt, rows_of(sizes));
  }
  const auto payload = TRY(readable(config::catalog_payload_of_brand(call.db, *brand)));
  if (!payload) return refuse(fmt::format("No catalog is cached for the brand {}.", json::quote(*brand)));
  auto document = json::parse(*payload);
  if (!document) {
    return refuse(fmt::format("this venue's catalog for {} could not be read: {}", json::quote(*brand),
                              document.error().message));
  }
  return package_tool_answer(
      json::Object{
          {"brand", *brand},
          {"says", fmt::format("The whole catalog document for brand {}. Prices in it are minor units, like "
                               "every other figure here.",
                               *brand)}},
      std::nullopt, *std::move(document));
}

using Runner = Tool<> (*)(const Call&);

struct Runnable {
  std::string_view name;
  Runner run;
};

// clang-format off
const Runnable tools[] = {
    {"venue_facts", venue_facts},
    {"report_days", [](const Call& call) { return range_report(call, queries::range_days_report, true, "business dates that traded"); }},
    {"report_items", [](const Call& call) { return range_report(call, queries::item_sales_report, true, "item rows"); }},
    {"platform_hours", [](const Call& call) { return range_report(call, queries::platform_hours_report, true, "platform \u00d7 listing \u00d7 date \u00d7 hour rows with offers"); }},
    {"platform_endings", [](const Call& call) { return range_report(call, queries::platform_endings_report, false, "platform ending rows"); }},
    {"platform_items", [](const Call& call) { return range_report(call, queries::platform_items_report, true, "platform item rows"); }},
    {"platform_terms_and_campaigns", platform_terms_and_campaigns},
    {"report_staff", [](const Call& call) { return range_report(call, queries::staff_sales_report, true, "people who sold"); }},
    {"report_hours", [](const Call& call) { return day_report(call, queries::hourly_report, true, "hours that traded"); }},
    {"report_payments", [](const Call& call) { return range_report(call, queries::payment_mix_report, true, "payment methods used"); }},
    {"report_service_times", [](const Call& call) { return range_report(call, queries::service_times_report, false, "stations"); }},
    {"report_table_turns", [](const Call& call) { return range_report(call, queries::table_turns_report, false, "tables"); }},
    {"report_occupancy", [](const Call& call) { return day_report(call, queries::occupancy_report, false, "hours with anyone in"); }},
    {"day_summary", day_summary},
    {"orders_list", orders_list},
    {"orders_search", orders_search},
    {"order_get", order_get},
    {"order_events", order_events},
    {"event_log", event_log},
    {"staff_list", staff_list},
    {"catalog", catalog},
};
// clang-format on

std::string no_such_tool(std::string_view name) {
  return fmt::format("There is no tool called {}.", name);
}

}  // namespace

json::Array assistant_tool_entries(db::Connection& db, std::string_view staff_id) {
  json::Array entries;
  for (auto& tool : assistant_tool_list()) {
    if (tool.permission) {
      const auto grants = assistant_grants(db, staff_id);
      if (!grants || !grants->contains(*tool.permission)) continue;
    }
    entries.emplace_back(json::Object{
        {"name", tool.name},
        {"title", tool.title},
        {"description", tool.description},
        {"inputSchema", std::move(tool.input_schema)},
        {"annotations",
         json::Object{{"readOnlyHint", true}, {"destructiveHint", false}, {"openWorldHint", false}}}});
  }
  return entries;
}

Tool<> check_assistant_permission(db::Connection& db, const Clock& clock, std::string_view staff_id,
                                  std::string_view name, const json::Value& arguments) {
  const auto catalogue = assistant_tool_list();
  const auto tool = std::ranges::find(catalogue, name, &ToolDescriptor::name);
  if (tool == catalogue.end()) return refuse(no_such_tool(name));
  if (!tool->permission) return call_assistant_tool(db, clock, name, arguments);
  const auto grants = TRY(readable(assistant_grants(db, staff_id)));
  if (!grants.contains(*tool->permission)) {
    return refuse(fmt::format(
        "The person this assistant acts as may not {}, so {} is not available to it. A venue manager can change "
        "that in Settings, People.",
        permission_id(*tool->permission), name));
  }
  return call_assistant_tool(db, clock, name, arguments, grants.contains(Permission::CustomersRead));
}

Tool<> call_assistant_tool(db::Connection& db, const Clock& clock, std::string_view name,
                           const json::Value& arguments, bool reads_customers) {
  const auto tool = std::ranges::find(tools, name, &Runnable::name);
  if (tool == std::end(tools)) return refuse(no_such_tool(name));
  return tool->run(
      Call{.db = db, .clock = clock, .arguments = arguments, .reads_customers = reads_customers});
}

}  // namespace tessaron::assistant
