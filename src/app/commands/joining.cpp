/*
 * Pairs a device with a master, moves a paired replica to a new master address, and tells which
 * master it follows. Both changes do their slow network work first, without holding the role, and
 * then enter change_role, where the role is checked again, the profile is saved and the replica
 * runtime is started from it. Their answers go through profile_without_token. A probe asks for the
 * same identity as an address change does, but writes nothing.
 */
#include "app/application.h"
#include "app/command.h"
#include "app/device_profile.h"
#include "app/replica_runtime.h"
#include "app/role_change.h"
#include "lan/replica/first_contact.h"
#include "queries/device.h"

namespace tessaron::app {
namespace {

using Text = const std::string&;

Result<ProbedMaster> probe_master(Call& call, Text master_url) {
  const auto address = lan::secure_master_address(master_url);
  return explained("nothing answered at " + address,
                   lan::fetch_master_identity(address, call.application().stop_token()));
}
SLOW_COMMAND(probe_master, "masterUrl", "Asks an address who answers there. Nothing is stored.");

Result<DeviceProfile> setup_replica(Call& call, Text master_url, Text code, Text device_name,
                                    DeviceRole role) {
  TRY(require_not_in_training(call.data_directory(), "setup replica"));
  // An early refusal, so that no pairing is attempted for a device that has a role already. The
  // lease ends with this statement, so a role may still appear while pairing runs; that is why the
  // same question is asked again inside change_role.
  if (call.runtime().lease().role()) return failed("device already set up");
  const auto profile = TRY(pair_as(call, role, master_url, code, device_name));

  TRY(call.runtime().change_role([&](std::unique_ptr<RuntimeRole>& running) -> Result<> {
    if (running) return failed("device already set up");
    // The profile goes to disk before the runtime starts. If saving fails, nothing is started; if
    // starting fails, TRY returns before the assignment and `running` stays empty.
    TRY(save_profile(call, profile));
    running = TRY(explained("could not start replica", start_replica_runtime(call.application(), profile)));
    return {};
  }));
  return profile_without_token(profile);
}
SLOW_COMMAND(setup_replica, "masterUrl, code, deviceName, role",
             "Pairs this device with a master by its code, and starts following it.");

/// Only a device that this venue has paired can have been promoted to be its master.
Result<> require_paired(const DeviceRuntime& runtime, Text address, Text device_id) {
  const auto lease = runtime.lease();
  bool is_active = false;
  // On a device that is no replica the lookup is skipped and `is_active` stays false, so the
  // answer is a refusal.
  if (auto* replica = lease.as<ReplicaRuntime>()) {
    const auto looked_up = replica->with_database([&](db::Connection& db) -> Result<> {
      is_active = TRY(queries::active_device_role(db, device_id)).has_value();
      return {};
    });
    // A registry that cannot be read is reported as such, and is not mistaken for a device that
    // was never paired.
    TRY(explained("could not read the device registry", looked_up));
  }
  if (is_active) return {};
  return failed(
      "the device answering at {} is not one this venue has paired — check the address, or pair this device again",
      address);
}

Result<DeviceProfile> set_master_url(Call& call, Text master_url) {
  TRY(require_not_in_training(call.data_directory(), "set master url"));
  auto profile = load_device_profile(call.data_directory());
  if (!profile) return failed("device not set up");
  if (profile->is_master()) return failed("masters have no master address");

  const auto address = lan::secure_master_address(master_url);
  const auto master = TRY(explained("could not reach the master at " + address,
                                    lan::fetch_master_identity(address, call.application().stop_token())));
  TRY(require_paired(call.runtime(), address, master.master_device_id));

  // Address and certificate fingerprint come from the same answer and change together, since a new
  // address with the old fingerprint would describe two different masters.
  profile->master_url = address;
  profile->master_cert_sha256 = master.cert_sha256;
  TRY(call.runtime().change_role([&](std::unique_ptr<RuntimeRole>& running) -> Result<> {
    // The device may have been promoted or reset while the address was asked.
    if (!running) return failed("device not set up");
    if (running->engine()) return failed("masters have no master address");
    TRY(save_profile(call, *profile));
    // The old replica is destroyed before its successor is built, so the two never run side by
    // side. If the start then fails, the device has no running role, while the saved profile
    // already names the new address.
    running.reset();
    running =
        TRY(explained("could not restart replica", start_replica_runtime(call.application(), *profile)));
    return {};
  }));
  return profile_without_token(*profile);
}
SLOW_COMMAND(set_master_url, "masterUrl",
             "Follows the venue's master at a new address, after it moved or another device was promoted.");

std::optional<MasterInfo> lan_master(Call& call) {
  const auto master = master_client_of(call.runtime());
  return master ? master->current_master_link() : std::nullopt;
}
COMMAND(lan_master, "", "The master that this replica follows; null on a master and before the first hello.");

}  // namespace
}  // namespace tessaron::app
