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

/// When an order first became ready, by the text of its `state_history` column.
std::optional<Instant> ready_time_from_state_history(std::string_view state_history);

}  // namespace tessaron::queries
