#pragma once

#include "engine/core/handler.h"

/// What stands between a guest at a kiosk and the ordinary handlers. The master decides, never the kiosk.
namespace tessaron::engine {

/// The refusal of a type of command that no kiosk may send, for the gate to give.
Failure refuse_from_kiosk(std::string_view type);

/// Holds a kiosk's command to the venue's kiosk settings, and to orders that are still that kiosk's own.
/// What does not exist passes, for the handler to report.
Result<> check_kiosk_order_command(const Context& context, const Command& command);

}  // namespace tessaron::engine
