/*
 * Reports which role this device has, and makes a device without one the master of a new venue.
 * The saved profile and the running role are separate things: the profile is loaded from the data
 * directory, the role is reached through a lease on the runtime.
 */
#include "app/command.h"
#include "app/device_profile.h"
#include "app/master_runtime.h"
#include "app/role_change.h"

namespace tessaron::app {
namespace {

std::optional<DeviceProfile> get_device_profile(Call& call) {
  const auto profile = load_device_profile(call.data_directory());
  return profile ? std::optional(profile_without_token(*profile)) : std::nullopt;
}
COMMAND(get_device_profile, "", "This device's profile without its token; null means that it is not set up.");

std::string lan_status(Call& call) {
  const auto lease = call.runtime().lease();
  // A device that is not set up has no role to ask, so null is tested first.
  return lease.role() ? lease.role()->link_status() : "unconfigured";
}
COMMAND(lan_status, "",
        "How the link to the master stands: always \"live\" on a master, \"unconfigured\" before set-up.");

Result<DeviceProfile> setup_master(Call& call) {
  TRY(require_not_in_training(call.data_directory(), "setup master"));
  const DeviceProfile profile{.role = std::string(json::wire_name(DeviceRole::Master)),
                              .db_file = master_database_file};

  // The test for an existing role, the saving and the start all happen inside `change_role`, on
  // the very pointer that is replaced. Testing outside it would leave a gap in which another role
  // could appear.
  TRY(call.runtime().change_role([&](std::unique_ptr<RuntimeRole>& role) -> Result<> {
    if (role) return failed("device already set up");
    TRY(save_profile(call, profile));
    // `role` is assigned only if the start succeeds; on an error it stays null.
    role = TRY(
        explained("could not start master", start_master_runtime(call.application(), master_database_file)));
    return {};
  }));
  return profile;
}
COMMAND(setup_master, "", "Makes this device the master of a new venue.");

}  // namespace
}  // namespace tessaron::app
