#pragma once

#include "db/connection.h"
#include "model/device.h"

/// Reading the device registry.
namespace tessaron::queries {

/// Every row by name, each with the last thing that a person did on it.
Result<std::vector<DeviceView>> device_views(db::Connection& db);

/// The active rows by name, with only what every device of the venue knows of them.
Result<std::vector<DeviceView>> paired_devices(db::Connection& db);

/// None once the device is revoked.
Result<std::optional<std::string>> active_device_role(db::Connection& db, std::string_view device_id);

/// The name the registry holds for a device, revoked or not; none when it has no row or an empty name.
Result<std::optional<std::string>> device_name_by_id(db::Connection& db, std::string_view device_id);

}  // namespace tessaron::queries
