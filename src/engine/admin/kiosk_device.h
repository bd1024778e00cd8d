#pragma once

#include "db/connection.h"

/// What is different about pairing a kiosk.
namespace tessaron::engine {

/// The name that was asked for, or "Kiosk", numbered from 2 while an active device has it.
Result<std::string> next_kiosk_device_name(db::Connection& db, std::string_view requested);

}  // namespace tessaron::engine
