/*
 * Lists bookings by packing three optional filters into one window and running a single query with
 * it inside `call.read`.
 */
#include "queries/reservation.h"

#include "app/command.h"

namespace tessaron::app {
namespace {

Result<std::vector<ReservationView>> reservations_list(Call& call, const std::optional<std::string>& from,
                                                       const std::optional<std::string>& to,
                                                       const std::optional<std::string>& customer_id) {
  // A filter that was not given stays null in the window; no default is put in its place. Naming
  // the fields keeps three values of the same type from being swapped.
  const queries::ReservationWindow window{.from = from, .to = to, .customer_id = customer_id};
  return call.read([&](db::Connection& db) { return queries::reservations_in_range(db, window); });
}
SLOW_COMMAND(
    reservations_list, "from, to, customerId",
    "The bookings that start from `from` until before `to` on the venue's clock, of one customer if given.");

}  // namespace
}  // namespace tessaron::app
