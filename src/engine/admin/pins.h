#pragma once

#include "engine/core/engine.h"
#include "model/staff.h"

/// The secrets that the master keeps: staff PINs and the kiosks' maintenance code. The caller checks who may
/// change them. Setting and clearing are told as events, so that no terminal goes on accepting an old one.
namespace tessaron::engine {

/// Never replaces a PIN: a manager has to clear it first.
Result<> store_first_staff_pin(Engine& engine, std::string_view staff_id, std::string_view proof);

Result<> clear_staff_pin(Engine& engine, std::string_view staff_id);

/// Signing in at the master. It counts the attempt, refuses while the person has to wait, and salts a hash
/// that an early build stored bare.
Result<PinVerdict> verify_active_staff_pin(Engine& engine, std::string_view staff_id, std::string_view proof);

/// None removes the code. Slow: the code is tried against every PIN, though not under the engine's lock.
Result<Events> store_kiosk_maintenance_code(Engine& engine, std::string_view actor_id,
                                            const std::optional<std::string>& code);

}  // namespace tessaron::engine
