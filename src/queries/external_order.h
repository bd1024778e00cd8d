#pragma once

#include "base/clock.h"
#include "db/connection.h"
#include "model/external_order_view.h"

/// Orders from delivery platforms. Stored JSON that does not read leaves its fields empty, so that one bad
/// row cannot hide the inbox.
namespace tessaron::queries {

Result<std::optional<ExternalOrderView>> external_order_view(db::Connection& db, std::string_view id);

/// The inbox: the offer that has to be answered first comes first. Handled orders follow, oldest first.
Result<std::vector<ExternalOrderView>> pending_external_orders(db::Connection& db, bool include_handled);

/// The orders still in play, in the inbox's order: the pending ones, and those accepted that the platform has
/// not yet completed. What has ended is left to the full list, so this read stays the size of the service.
Result<std::vector<ExternalOrderView>> live_external_orders(db::Connection& db);

/// A page of the history: the orders past the inbox (not pending) by their last change, newest first, kept
/// by a partial index of their own. An order ends at or before its last change, so those changed since
/// `read.since` hold every one that ended since then; which of them have ended, and when, the screen decides.
Result<std::vector<ExternalOrderView>> history_external_orders(db::Connection& db,
                                                               const ExternalOrderHistoryRead& read);

/// The platform order that opened a local order, or none; the inbox's first where two name it.
Result<std::optional<ExternalOrderView>> external_order_of_local_order(db::Connection& db,
                                                                       std::string_view local_order_id);

/// When an order first became ready, by the text of its `state_history` column.
std::optional<Instant> ready_time_from_state_history(std::string_view state_history);

}  // namespace tessaron::queries
