#pragma once

#include <string_view>

#include "base/result.h"
#include "db/connection.h"
#include "model/kitchen_view.h"

namespace tessaron::queries {

/// The kitchen's board, oldest first: the tickets of a day's orders, and the unserved ones of any day that a
/// platform is still waiting for. No station means all of them. A voided order's tickets never show.
Result<std::vector<KdsTicketView>> kds_tickets_of_day(db::Connection& db, std::string_view business_date,
                                                      const std::optional<std::string>& station,
                                                      bool include_served);

/// An order's tickets, oldest first.
Result<std::vector<OrderTicketView>> order_tickets(db::Connection& db, std::string_view order_id);

/// The calls that are raised on a ticket, oldest first.
Result<std::vector<KdsTicketFlagView>> ticket_flags(db::Connection& db, std::string_view ticket_id);

}  // namespace tessaron::queries
