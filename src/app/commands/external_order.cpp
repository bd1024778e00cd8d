/*
 * Looks up delivery-platform orders for the front end. Each command runs one query through
 * `call.read`, so none of them changes an order or goes through `on_master`. The two lookups take
 * different ids, the platform order's and the local order's, and the three lists cover live,
 * pending and past orders.
 */
#include "queries/external_order.h"

#include "app/command.h"

namespace tessaron::app {
namespace {

// There are two kinds of missing answer: an unknown id succeeds with null, while a read that
// failed is an error. Callers should not treat the second as "no such order".
Result<std::optional<ExternalOrderView>> get_external_order(Call& call, const std::string& id) {
  return call.read([&](db::Connection& db) { return queries::external_order_view(db, id); });
}
COMMAND(get_external_order, "externalOrderId", "One delivery-platform order by its bridge id, or null.");

Result<std::optional<ExternalOrderView>> get_external_order_of_local(Call& call,
                                                                     const std::string& local_order_id) {
  return call.read(
      [&](db::Connection& db) { return queries::external_order_of_local_order(db, local_order_id); });
}
COMMAND(get_external_order_of_local, "localOrderId",
        "The platform order that opened a local order, or null.");

Result<std::vector<ExternalOrderView>> list_live_external_orders(Call& call) {
  return call.read([&](db::Connection& db) { return queries::live_external_orders(db); });
}
SLOW_COMMAND(
    list_live_external_orders, "",
    "The platform orders still in play, most urgent first: pending, and accepted but not completed.");

// With `include_handled` false the list is the pending orders alone; accepted orders that are
// still being worked on come from `list_live_external_orders`.
Result<std::vector<ExternalOrderView>> list_external_orders(Call& call, bool include_handled) {
  return call.read([&](db::Connection& db) { return queries::pending_external_orders(db, include_handled); });
}
SLOW_COMMAND(list_external_orders, "includeHandled",
             "The pending platform orders, most urgent first, and on request every one that was handled.");

Result<std::vector<ExternalOrderView>> list_history_external_orders(Call& call,
                                                                    const ExternalOrderHistoryRead& read) {
  return call.read([&](db::Connection& db) { return queries::history_external_orders(db, read); });
}
SLOW_COMMAND(
    list_history_external_orders, "read",
    "A page of the platform orders past the inbox, by their last change, newest first: those changed "
    "since a time, after where the page before ended. Which have ended, and when, the history decides.");

}  // namespace
}  // namespace tessaron::app
