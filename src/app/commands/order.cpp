/*
 * Answers questions about orders: one order, a day's list, a search, the orders of a split and an
 * order's history. Each command does its work inside one call.read and hands the result on
 * unchanged, so nothing here alters an order. Absent filters travel as empty optionals down to the
 * queries, which decide what they mean.
 */
#include "app/command.h"
#include "projection/event_log.h"
#include "queries/business_date.h"
#include "queries/order_list.h"
#include "queries/order_view.h"

namespace tessaron::app {
namespace {

using Text = std::optional<std::string>;

// The outer result tells whether the read worked and the inner optional whether the order exists,
// so an unknown id is not an error.
Result<std::optional<OrderView>> get_order(Call& call, const std::string& order_id) {
  return call.read([&](db::Connection& db) { return queries::order_view(db, order_id); });
}
COMMAND(get_order, "orderId", "One order with its lines, or null when there is no such order.");

Result<std::vector<OrderListRow>> list_orders(Call& call, const Text& business_date, bool open_only) {
  return call.read([&](db::Connection& db) -> Result<std::vector<OrderListRow>> {
    // A given date is used as it stands, and the clock is not consulted.
    if (business_date) return queries::orders_of_business_date(db, *business_date, open_only);
    // The current business date is looked up in the same read that lists the orders, so both
    // answers come from one connection. `open_only` applies in the same way on either path.
    const auto today = TRY(queries::current_business_date(db, call.clock().now()));
    return queries::orders_of_business_date(db, today, open_only);
  });
}
COMMAND(list_orders, "businessDate, openOnly",
        "The orders of a business date, today's by default, newest first.");

Result<OrderSearchResult> search_orders(Call& call, const Text& from, const Text& to, bool open_only,
                                        const Text& query, const Text& customer_id) {
  // The fields are named one by one because several of them share a type, and a swapped `from` and
  // `to` would still compile.
  const queries::OrderSearch search{
      .from = from, .to = to, .open_only = open_only, .query = query, .customer_id = customer_id};
  return call.read([&](db::Connection& db) { return queries::search_orders_in_period(db, search); });
}
SLOW_COMMAND(
    search_orders, "from, to, openOnly, query, customerId",
    "The newest 500 orders that match. The dates are inclusive; without them every order is searched.");

Result<std::vector<OrderListRow>> sibling_orders(Call& call, const std::string& order_id) {
  // The id may be the parent's or that of any of its parts, so a caller need not know which one it
  // holds.
  return call.read([&](db::Connection& db) { return queries::split_family(db, order_id); });
}
COMMAND(sibling_orders, "orderId",
        "The orders that a split produced, given their parent or one of them. Empty for an ordinary order.");

Result<std::vector<OrderEventView>> get_order_events(Call& call, const std::string& order_id) {
  // The history comes from the event log and not from the order's current view, so it shows the
  // steps and not just the result.
  return call.read([&](db::Connection& db) { return projection::order_event_history(db, order_id); });
}
COMMAND(get_order_events, "orderId", "An order's whole history, oldest first. Every device holds it.");

}  // namespace
}  // namespace tessaron::app
