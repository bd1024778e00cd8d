// The orders and the event log as an assistant reads them: a day's, a search's, one order's and its events.

#include "assistant/tool_call.h"

#include "base/text.h"
#include "json/json.h"
#include "projection/event_log.h"
#include "queries/event_search.h"
#include "queries/order_list.h"
#include "queries/order_view.h"
#include "queries/withheld_fields.h"

namespace tessaron::assistant {
namespace {

/// Which dates a search covered, in words: `date` is what a single date is called, "business date " or none.
std::string bounds_in_words(const std::optional<std::string>& from, const std::optional<std::string>& to,
                            std::string_view date, std::string_view dates, std::string_view unbounded) {
  // Each phrase brings its own leading space, and `date` and `dates` must bring a trailing one:
  // with "business dates " and the bounds A and B this gives " between business dates A and B".
  // Empty words give " between A and B".
  if (from && to) return fmt::format(" between {}{} and {}", dates, *from, *to);
  if (from) return fmt::format(" from {}{} on", date, *from);
  if (to) return fmt::format(" up to {}{}", date, *to);
  return std::string(unbounded);
}

constexpr std::string_view complete = "That is all of them.";
constexpr std::string_view cut_short = "The limit cut this short \u2014 these are not all of them.";

Tool<> orders_list(const Call& call) {
  const auto date = TRY(read_tool_business_date(call));
  const bool open_only = read_tool_flag(call, "openOnly");
  // The one date serves as both ends of the range. TRY leaves at the first failure, so without a
  // money block the orders are not read at all.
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

// Builds one sentence from the filters actually set, for instance: 3 open orders from business
// date A on, matching "tab 4", for customer C. The warning about the limit follows as a second
// sentence.
std::string order_search_says(const queries::OrderSearch& search, std::size_t count, bool truncated) {
  auto says = fmt::format("{} {}", count, search.open_only ? "open orders" : "orders");
  says += bounds_in_words(search.from, search.to, "business date ", "business dates ",
                          " over every date the venue holds");
  // Quoting as JSON escapes quotes and line breaks in the free text, so it cannot run into the
  // rest of the sentence.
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
  // Only a search with both ends has a range to check. The order is checked first, so the clamp
  // never gets a reversed pair.
  if (search.from && search.to) {
    TRY(check_order(*search.from, *search.to));
    TRY(clamp_assistant_date_range(call, *search.from, *search.to));
  }
  search.open_only = read_tool_flag(call, "openOnly");
  search.query = read_tool_text(call, "query");
  search.customer_id = read_tool_text(call, "customerId");
  search.limit = read_tool_limit(call, 100, 500);
  std::optional<json::Value> money;
  // The money block needs two dates, so a search with an open end answers without one even though
  // its rows carry totals.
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
  // A failed query has already left through TRY; this is the query that worked and found nothing.
  // It must come before the lines below, which dereference the order.
  if (!order) return refuse(fmt::format("There is no order with the id {}.", id));
  // The business date is known only from the order itself, so here the money block follows the
  // query, where orders_list makes it first.
  auto money = TRY(assistant_money_block(call, order->business_date, order->business_date));
  return package_tool_answer(
      json::Object{{"orderId", order->id},
                   {"businessDate", order->business_date},
                   {"says", fmt::format("One order, opened on business date {}.", order->business_date)}},
      std::move(money), json::to_value(*order));
}

// Does not look up the order: if the history comes back empty, the answer says 0 events where
// order_get would refuse.
Tool<> order_events(const Call& call) {
  const auto id = TRY(read_tool_order_id(call));
  auto events = TRY(readable(projection::order_event_history(call.db, id)));
  // Contact fields are stripped from each payload in place, before the rows are made, so `events`
  // cannot be const. The event type is passed along with the payload, and the rows keep their
  // place and number.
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
  // The search itself has to do the withholding: unlike order_events, nothing below strips the
  // payloads, so this must be set before the query runs.
  search.withhold_contacts = !call.reads_customers;
  search.from = TRY(read_tool_bound(call, "from"));
  search.to = TRY(read_tool_bound(call, "to"));
  const auto types = read_tool_list(call, "types");
  search.actor_staff_id = read_tool_text(call, "actorStaffId");
  search.text = read_tool_text(call, "query");
  const auto limit = read_tool_limit(call, 200, 1000);
  const auto found = TRY(readable(queries::search_event_log(call.db, search, types, limit)));

  auto says = fmt::format("{} events", found.rows.size());
  // The empty words leave the bare dates, as in " from A on"; with no bound at all the sentence
  // speaks of the whole log.
  says += bounds_in_words(search.from, search.to, "", "", " over the whole log");
  if (!types.empty()) says += ", of types " + join(types, ", ");
  says += ". ";
  says += found.truncated ? cut_short : complete;

  // The parentheses choose the constructor that copies a range; an empty list becomes an empty
  // array, which stands for all types.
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

// clang-format off
const Runnable tools[] = {
    {"orders_list", orders_list},
    {"orders_search", orders_search},
    {"order_get", order_get},
    {"order_events", order_events},
    {"event_log", event_log},
};
// clang-format on

}  // namespace

// The span points into an array of static storage, so it stays valid after the return. The array
// has internal linkage, which lets the reports keep a table of the same name.
std::span<const Runnable> order_tools() {
  return tools;
}

}  // namespace tessaron::assistant
