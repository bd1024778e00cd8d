#pragma once

#include "db/connection.h"

/// What is different about pairing a kiosk, and about serving it.
namespace tessaron::engine {

/// The name that was asked for, or "Kiosk", numbered from 2 while an active device has it.
Result<std::string> next_kiosk_device_name(db::Connection& db, std::string_view requested);

/// A catalog as a kiosk may see it: without any cost. Text that is not JSON becomes an empty object.
std::string kiosk_catalog_document(std::string_view document);

}  // namespace tessaron::engine
