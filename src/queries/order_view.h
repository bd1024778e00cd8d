#pragma once

#include <string_view>

#include "base/result.h"
#include "db/connection.h"
#include "model/order_view.h"

namespace tessaron::queries {

/// One order, whole, with the very figures that tendering and closing enforce. None for an unknown id.
Result<std::optional<OrderView>> order_view(db::Connection& db, std::string_view order_id);

/// A line's modifiers, as they were put on it.
Result<std::vector<OrderItemModifierView>> line_modifier_views(db::Connection& db, std::string_view line_id);

}  // namespace tessaron::queries
