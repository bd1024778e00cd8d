#pragma once

#include "base/files.h"
#include "model/device_profile.h"

/// device.json, whose absence means "not set up". It is read from disk each time it is needed.
namespace tessaron::app {

inline constexpr const char* profile_file = "device.json";

/// None when the file is missing, and also when it cannot be read or parsed, which is logged.
std::optional<DeviceProfile> load_device_profile(const fs::path& data_directory);

/// Replaces the file in one step, readable by its owner only. A file that does not parse may hold the only
/// copy of the device's token, so it is first kept as device.json.damaged.
Result<> save_device_profile(const fs::path& data_directory, const DeviceProfile& profile);

/// The form in which commands answer a profile.
DeviceProfile profile_without_token(DeviceProfile profile);

/// The full path of the database that this device serves from.
fs::path database_file_name(const fs::path& data_directory);

/// Whether the device runs a training copy of its venue now.
bool is_in_training(const fs::path& data_directory);

/// Refuses while the device is in training. `label` names the act: "setup master".
Result<> require_not_in_training(const fs::path& data_directory, std::string_view label);

}  // namespace tessaron::app
