/*
 * Reads and writes device.json, and answers from it which database the device uses and whether it
 * is in training. Nothing is cached, so a saved profile counts from the next call on.
 */
#include "app/device_profile.h"

#include "base/log.h"
#include "json/json.h"

namespace tessaron::app {
namespace {

Result<DeviceProfile> read_profile(const fs::path& file) {
  return TRY(json::from_text<DeviceProfile>(TRY(read_file(file))));
}

}  // namespace

std::optional<DeviceProfile> load_device_profile(const fs::path& data_directory) {
  const auto file = data_directory / profile_file;
  // A lookup that itself fails also counts as a missing file, and is not logged.
  if (std::error_code ignored; !fs::exists(file, ignored)) return std::nullopt;

  auto profile = read_profile(file);
  if (profile) return *std::move(profile);
  log::error("{} cannot be read, so the device counts as not set up: {}", file.string(),
             profile.error().message);
  return std::nullopt;
}

Result<> save_device_profile(const fs::path& data_directory, const DeviceProfile& profile) {
  const auto file = data_directory / profile_file;
  // If the damaged file cannot be kept, the save fails and device.json stays as it was. A later
  // damaged file replaces the one kept before.
  if (const auto old = read_file(file); old && !json::from_text<DeviceProfile>(*old)) {
    TRY(write_file_atomically(file.string() + ".damaged", *old, FileAccess::OwnerOnly));
  }
  return write_file_atomically(file, json::to_text(profile, json::Layout::Indented), FileAccess::OwnerOnly);
}

DeviceProfile profile_without_token(DeviceProfile profile) {
  profile.device_token.reset();
  return profile;
}

// Without a readable profile this falls back to the master's file name, so an answer does not
// prove that the device is set up.
fs::path database_file_name(const fs::path& data_directory) {
  const auto profile = load_device_profile(data_directory);
  return data_directory / (profile ? profile_db_file_name(*profile) : master_database_file);
}

bool is_in_training(const fs::path& data_directory) {
  const auto profile = load_device_profile(data_directory);
  return profile && profile->training;
}

// A device without a readable profile counts as not in training and passes. The label opens the
// message: "setup master" gives "setup master is not possible in training".
Result<> require_not_in_training(const fs::path& data_directory, std::string_view label) {
  if (!is_in_training(data_directory)) return {};
  return illegal_state("{} is not possible in training — leave training first", label);
}

}  // namespace tessaron::app
