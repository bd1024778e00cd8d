#pragma once

#include "engine/core/handler.h"
#include "model/order.h"

namespace tessaron::engine {

/// Whether the command was issued on the master itself.
Result<bool> is_master_device(db::Connection& db, const Command& command);

/// The event that closes a paid order, whether a payment settled it or somebody asked.
Result<OrderClosedPayload> closing_of(const Context& context, const Command& command,
                                      const std::string& order_id, i64 total_minor);

}  // namespace tessaron::engine
