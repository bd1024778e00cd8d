// In training a device is the lone master of a copy of its venue, while its real profile waits aside. Writing
// device.json is the one step that takes it from one to the other.

#include "app/command.h"
#include "app/data_safety.h"
#include "app/device_profile.h"
#include "app/gates.h"
#include "app/shell.h"
#include "base/clock.h"
#include "base/log.h"
#include "db/database.h"
#include "storage/clearing.h"
#include "storage/disk.h"

namespace tessaron::app {
namespace {

// While the device is in training, this file beside device.json holds its real profile.
// enter_training writes it, and leave_training reads it back and then discards it.
constexpr const char* real_profile_file = "device.real.json";

// Either being the master or having the Terminal role is enough; a device that is neither is
// refused. A profile that cannot be read is refused as not set up, since load_device_profile
// answers none for it too. Refusing a device already in training also protects device.real.json,
// which a second entry would overwrite with the practice profile.
Result<DeviceProfile> profile_fit_for_training(const fs::path& data_directory) {
  auto profile = load_device_profile(data_directory);
  if (!profile) return illegal_state("this device is not set up");
  if (profile->training) return illegal_state("this terminal is already in training");
  if (!profile->is_master() && device_role(profile->role) != DeviceRole::Terminal) {
    return illegal_state("only a terminal can go into training");
  }
  return *std::move(profile);
}

// Works on a file that device.json does not name yet, so a failure at any step leaves the device
// on its real database. Only the copying needs a running device. The preparation then changes the
// copy through a connection of its own.
Result<> make_training_copy(Call& call) {
  const auto file = call.data_directory() / training_database_file;
  if (const auto copied = copy_running_database(call, file); !copied) {
    log::error("training copy failure: {}", storage::fault_text(copied.error()));
    return failed("could not copy the venue for training — nothing was changed");
  }
  auto copy = db::open_database(file);
  if (!copy) return failed("could not open the training copy: {}", copy.error().message);
  const auto prepared = storage::prepare_training_copy(*copy);
  if (!prepared) return failed("could not prepare the training copy: {}", prepared.error().message);
  return {};
}

// Tells a file that cannot be read from one that does not parse. Either failure ends
// leave_training before it has written anything, so the device stays in training.
Result<DeviceProfile> read_real_profile(const fs::path& data_directory) {
  const auto text = read_file(data_directory / real_profile_file);
  if (!text)
    return failed("the real profile is missing ({}); device.real.json holds it", text.error().message);
  auto profile = json::from_text<DeviceProfile>(*text);
  if (!profile) return failed("the real profile does not parse: {}", profile.error().message);
  return *std::move(profile);
}

// Everything that can refuse comes before the runtime is taken down, so after a failure the device
// goes on running under its real profile.
Result<> enter_training(Call& call, const std::string& staff_id) {
  // Taken before any lease on the runtime and held until the return, so that no backup or restore
  // comes between the copy and the change of profile.
  const auto turn = await_backup_turn(call);
  TRY(require_actor_permission(call, staff_id, Permission::TrainingStart, "starting training"));
  const auto& directory = call.data_directory();
  const auto real = TRY(profile_fit_for_training(directory));
  TRY(make_training_copy(call));

  // This must precede the saving of the practice profile, which replaces device.json. If the
  // program ends between the two, device.json is still the real profile and the next entry writes
  // this file again; in the other order the real profile would be lost.
  const auto set_aside = write_file_atomically(
      directory / real_profile_file, json::to_text(real, json::Layout::Indented), FileAccess::OwnerOnly);
  if (!set_aside) return failed("could not set the real profile aside: {}", set_aside.error().message);

  // The role is Master even where the real one is Terminal, and db_file leads database_file_name
  // to the copy. Of the real profile only the device name is carried over here.
  const DeviceProfile practice{
      .role = std::string(json::wire_name(DeviceRole::Master)),
      .device_name = real.device_name,
      .db_file = training_database_file,
      .training = TrainingInfo{.started_at = timestamp_to_the_second(call.clock().now()),
                               .started_by_staff_id = staff_id}};
  // Once this is saved, the next start is in training, even if the program ends before the restart
  // below.
  if (const auto saved = save_device_profile(directory, practice); !saved) {
    return failed("could not write the training profile: {}", saved.error().message);
  }
  take_runtime_down(call);
  call.shell().restart();
  return {};
}
SLOW_COMMAND(
    enter_training, "staffId",
    "Restarts into a copy of the venue that has no books and reaches nothing outside. The real database "
    "is not touched. Needs `training.start`. Refused on a device already in training, and on one that is "
    "neither a terminal nor the master.");

// Reads both profiles before it changes either. Until the real one is saved as device.json, a
// failure leaves the practice profile and device.real.json in place, so leaving can be tried
// again.
Result<> leave_training(Call& call) {
  const auto turn = await_backup_turn(call);
  const auto& directory = call.data_directory();
  const auto practice = load_device_profile(directory);
  if (!practice || !practice->training) return illegal_state("this terminal is not in training");

  auto real = TRY(read_real_profile(directory));
  // The start time and the staff id come from the practice profile, which the save below replaces.
  // They stay in the real profile as last_training until acknowledge_training_ended clears them.
  real.last_training = practice->training;
  real.last_training->ended_at = timestamp_to_the_second(call.clock().now());
  if (const auto saved = save_device_profile(directory, real); !saved) {
    return failed("could not restore the real profile: {}", saved.error().message);
  }
  // Only now does device.json hold the real profile. Discarded any earlier, a failed save would
  // leave no copy of it.
  storage::discard(directory / real_profile_file);
  take_runtime_down(call);
  call.shell().restart();
  return {};
}
SLOW_COMMAND(leave_training, "",
             "Restarts into the real venue. No gate: that venue's own sign-in stands behind it.");

// Succeeds without writing when there is no profile or no last training, so a repeated call does
// no harm.
Result<> acknowledge_training_ended(Call& call) {
  auto profile = load_device_profile(call.data_directory());
  if (!profile || !profile->last_training) return {};
  profile->last_training.reset();
  const auto saved = save_device_profile(call.data_directory(), *profile);
  if (!saved) return failed("could not update the profile: {}", saved.error().message);
  return {};
}
COMMAND(acknowledge_training_ended, "",
        "Forgets the last training, once its end is in the real venue's log.");

}  // namespace
}  // namespace tessaron::app
