/*
 * Reads kitchen tickets for display, either those of the current business date or those of one
 * order, each inside one database read.
 */
#include "queries/kitchen.h"

#include "app/command.h"
#include "queries/business_date.h"

namespace tessaron::app {
namespace {

Result<std::vector<KdsTicketView>> get_kds_tickets(Call& call, const std::optional<std::string>& station,
                                                   bool include_served) {
  return call.read([&](db::Connection& db) -> Result<std::vector<KdsTicketView>> {
    // The day is the venue's business date, worked out from the clock and the database, and not
    // the calendar date. A failure to find it ends the read before tickets are asked for.
    const auto today = TRY(queries::current_business_date(db, call.clock().now()));
    return queries::kds_tickets_of_day(db, today, station, include_served);
  });
}
COMMAND(get_kds_tickets, "station, includeServed", "Today's kitchen tickets, of one station or of all.");

Result<std::vector<OrderTicketView>> get_order_tickets(Call& call, const std::string& order_id) {
  return call.read([&](db::Connection& db) { return queries::order_tickets(db, order_id); });
}
COMMAND(get_order_tickets, "orderId", "An order's kitchen tickets with their timing, oldest first.");

}  // namespace
}  // namespace tessaron::app
