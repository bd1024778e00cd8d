/*
 * Publishes an update request through the master's hub, once the actor's permission to write
 * devices has been checked.
 */
#include "app/command.h"
#include "app/gates.h"
#include "app/master_runtime.h"
#include "base/version.h"

namespace tessaron::app {
namespace {

Result<> request_device_update(Call& call, std::optional<std::string> device_id,
                               const std::string& actor_staff_id) {
  TRY(require_actor_permission(call, actor_staff_id, Permission::DevicesWrite, "updating devices"));
  return on_master_runtime(call, [&](MasterRuntime& master) -> Result<> {
    // The version sent is the one this master runs. Success means only that the request was
    // published.
    master.hub().update_requests.publish({std::move(device_id), std::string(app_version())});
    return {};
  });
}
COMMAND(request_device_update, "deviceId, actorStaffId",
        "Asks one connected device, or all of them, to check for an update. Nothing reports back.");

}  // namespace
}  // namespace tessaron::app
