#pragma once

#include "engine/core/handler.h"
#include "model/external_order_view.h"

namespace tessaron::engine {

/// Makes the local order match the bag that was picked: unavailable lines go, short ones shrink and
/// replacements join. It happens the first time that an order is ready, and answers no events after that.
Result<Drafts> adjust_basket_at_ready(const Context& context, const ExternalOrderView& order);

}  // namespace tessaron::engine
