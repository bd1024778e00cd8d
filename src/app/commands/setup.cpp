#include "app/command.h"
#include "app/device_profile.h"
#include "app/master_runtime.h"

namespace tessaron::app {
namespace {

std::optional<DeviceProfile> get_device_profile(Call& call) {
  const auto profile = load_device_profile(call.data_directory());
  return profile ? std::optional(profile_without_token(*profile)) : std::nullopt;
}
COMMAND(get_device_profile, "", "This device's profile without its token; null means that it is not set up.");

std::string lan_status(Call& call) {
  const auto lease = call.runtime().lease();
  return lease.role() ? lease.role()->link_status() : "unconfigured";
}
COMMAND(lan_status, "",
        "How the link to the master stands: always \"live\" on a master, \"unconfigured\" before set-up.");

Result<DeviceProfile> setup_master(Call& call) {
  TRY(require_not_in_training(call.data_directory(), "setup master"));
  const DeviceProfile profile{.role = "master", .db_file = master_database_file};

  TRY(call.runtime().change_role([&](std::unique_ptr<Role>& role) -> Result<> {
    if (role) return failed("device already set up");
    if (const auto saved = save_device_profile(call.data_directory(), profile); !saved) {
      return failed("could not save profile: {}", saved.error().describe());
    }
    auto master = start_master_runtime(call.application(), master_database_file);
    if (!master) return failed("could not start master: {}", master.error().describe());
    role = *std::move(master);
    return {};
  }));
  return profile;
}
COMMAND(setup_master, "", "Makes this device the master of a new venue.");

}  // namespace
}  // namespace tessaron::app
