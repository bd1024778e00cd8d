/*
 * Manages the venue's devices: the registry, pairing codes, revocation and update requests.
 * Lasting facts go through the engine and its database, while connections, pairing codes and
 * update requests are reached through the running master's hub. Commands that change devices or
 * mint a code need an actor with DevicesWrite; the lists and the code check ask for none.
 */
#include "engine/admin/devices.h"

#include "app/command.h"
#include "app/gates.h"
#include "app/master_runtime.h"
#include "base/version.h"
#include "queries/device.h"

namespace tessaron::app {
namespace {

Result<std::vector<DeviceView>> list_devices(Call& call) {
  return call.on_master([](engine::Engine& engine) { return engine.readers().read(queries::device_views); });
}
COMMAND(list_devices, "", "The whole device registry, with what each device last did. Master only.");

// Unlike list_devices, this goes through the plain read path and not through the master's engine,
// so a replica can answer it too.
READ_COMMAND(Ordered, list_paired_devices, queries::paired_devices,
             "The venue's active devices, as this device knows them.");

Result<std::vector<ConnectedDevice>> connected_devices(Call& call) {
  // The answer comes from the hub's connections and not from the registry, so a paired device that
  // is switched off is missing here though list_devices still shows it.
  return on_master_runtime(call, [](MasterRuntime& master) -> Result<std::vector<ConnectedDevice>> {
    return master.hub().connections.connected_device_list();
  });
}
COMMAND(connected_devices, "", "The devices that hold an event stream to this master right now.");

Result<> rename_device(Call& call, const std::string& device_id, const std::string& name,
                       const std::string& actor_staff_id) {
  // on_master_as takes the actor and the permission together with the work, so no separate check
  // stands before it. The last text names the act being attempted.
  return on_master_as(
      call, actor_staff_id, Permission::DevicesWrite, "renaming a device",
      [&](engine::Engine& engine) { return engine::rename_device_record(engine, device_id, name); });
}
COMMAND(rename_device, "deviceId, name, actorStaffId", "Renames a device in the master's registry.");

Result<> revoke_device(Call& call, const std::string& device_id, const std::string& actor_staff_id) {
  // on_master_runtime is given no actor, so the permission has to be checked first, in a step of
  // its own.
  TRY(require_actor_permission(call, actor_staff_id, Permission::DevicesWrite, "revoking a device"));
  return on_master_runtime(call, [&](MasterRuntime& master) -> Result<> {
    // The registry comes first: if the record cannot be revoked, TRY returns and presence is left
    // as it was.
    TRY(engine::revoke_device_record(*master.engine(), device_id));
    // This cuts a copy that the device is still taking, and closes a port that was open only for its sake.
    master.presence().start();
    return {};
  });
}
SLOW_COMMAND(revoke_device, "deviceId, actorStaffId", "Cuts a device off: its token stops working at once.");

Result<> forget_device(Call& call, const std::string& device_id, const std::string& actor_staff_id) {
  return on_master_as(
      call, actor_staff_id, Permission::DevicesWrite, "removing a device",
      [&](engine::Engine& engine) { return engine::delete_forgotten_device(engine, device_id); });
}
COMMAND(forget_device, "deviceId, actorStaffId", "Takes a revoked device off the list.");

Result<MintedPairingCode> generate_pairing_code(Call& call, const std::string& actor_staff_id) {
  TRY(require_actor_permission(call, actor_staff_id, Permission::DevicesWrite, "pairing a device"));
  return on_master_runtime(call, [](MasterRuntime& master) -> Result<MintedPairingCode> {
    // The code is minted by the same pairing object that pairing_code_alive asks. After a second
    // mint, a screen still showing the first code is told that it is no longer alive.
    return master.hub().pairing.mint_pairing_code();
  });
}
COMMAND(generate_pairing_code, "actorStaffId",
        "A code with which one device may join. It replaces the last one.");

// False is an ordinary answer for a code that can no longer be used; an error means that the
// master's runtime could not be asked.
Result<bool> pairing_code_alive(Call& call, const std::string& code) {
  return on_master_runtime(call, [&](MasterRuntime& master) -> Result<bool> {
    return master.hub().pairing.pairing_code_is_alive(code);
  });
}
COMMAND(pairing_code_alive, "code", "Whether the code on screen can still be used.");

/// Only the devices connected at this moment hear it, and none answers: the list goes on showing the version
/// that each still runs.
Result<> request_device_update(Call& call, const std::optional<std::string>& device_id,
                               const std::string& actor_staff_id) {
  TRY(require_actor_permission(call, actor_staff_id, Permission::DevicesWrite, "updating devices"));
  return on_master_runtime(call, [&](MasterRuntime& master) -> Result<> {
    // An absent device_id addresses every connected device. The version is this master's own, so
    // the devices are told what the master runs and not what the newest release is.
    master.hub().update_requests.publish({.device_id = device_id, .version = std::string(app_version())});
    return {};
  });
}
COMMAND(
    request_device_update, "deviceId, actorStaffId",
    "Asks one connected device, or all of them, to look for an update and install it if its rules allow.");

}  // namespace
}  // namespace tessaron::app
