/*
 * Serves the customer registry's pages, single customers and their activity, and changes nothing.
 * Each command is one query inside call.read; the list first turns its optional arguments into a
 * search.
 */
#include "queries/customer.h"

#include "app/command.h"

namespace tessaron::app {
namespace {

Result<CustomerListView> customers_list(Call& call, const std::optional<std::string>& query,
                                        const std::optional<bool>& include_archived,
                                        const std::optional<std::string>& kind,
                                        const std::optional<u32>& limit, const std::optional<u32>& offset) {
  // Left out, include_archived becomes false and offset becomes 0, while query, kind and limit
  // stay absent for the query to see. An absent limit must not be given a default here, since it
  // stands for all matches. With a limit of 50 and an offset of 100, the page starts at the 101st
  // match.
  const queries::CustomerSearch search{.query = query,
                                       .include_archived = include_archived.value_or(false),
                                       .kind = kind,
                                       .limit = limit,
                                       .offset = offset.value_or(0)};
  return call.read([&](db::Connection& db) { return queries::customer_list_page(db, search); });
}
SLOW_COMMAND(customers_list, "query, includeArchived, kind, limit, offset",
             "A page of the customer registry with the number of all matches; without `limit`, all of them.");

// A missing customer is a successful null, so a caller tests the optional as well as the Result.
Result<std::optional<CustomerView>> customer_get(Call& call, const std::string& customer_id) {
  return call.read([&](db::Connection& db) { return queries::query_customer(db, customer_id); });
}
COMMAND(customer_get, "customerId",
        "One customer by id, archived or not, or null: what an order's customer is now.");

Result<CustomerActivityView> customer_activity(Call& call, const std::string& customer_id) {
  return call.read([&](db::Connection& db) { return queries::query_customer_activity(db, customer_id); });
}
COMMAND(customer_activity, "customerId", "How often a customer ordered and booked, and when last.");

}  // namespace
}  // namespace tessaron::app
