#pragma once

#include "engine/core/handler.h"
#include "model/stock_act.h"

namespace tessaron::engine {

/// The event that books a delivery, whether or not a purchase order asked for it. The caller has checked
/// `require_inventory_writer`.
Result<InventoryReceivedPayload> receipt_of(const Context& context, const InventoryReceivePayload& delivery);

}  // namespace tessaron::engine
