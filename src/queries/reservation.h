#pragma once

#include "db/connection.h"
#include "model/reservation.h"

namespace tessaron::queries {

/// Which bookings to list. What is absent narrows nothing.
struct ReservationWindow {
  std::optional<std::string> from{};  ///< A start on the venue's wall clock, included.
  std::optional<std::string> to{};    ///< Not included.
  std::optional<std::string> customer_id{};
};

/// Bookings by start time, each with its claims.
Result<std::vector<ReservationView>> reservations_in_range(db::Connection& db,
                                                           const ReservationWindow& window);

}  // namespace tessaron::queries
