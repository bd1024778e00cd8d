/*
 * Reports on the assistant door, switches it, and mints the codes with which an assistant pairs.
 * The state lives in the master runtime's presence and hub, so each command has to reach a master;
 * the two that change something first check the actor's permission.
 */
#include "app/command.h"
#include "app/gates.h"
#include "app/master_runtime.h"
#include "config/venue_settings.h"
#include "engine/admin/settings.h"

namespace tessaron::app {
namespace {

Result<AgentStatus> agent_status(Call& call) {
  const auto lease = call.runtime().lease();
  // The cast gives null when the current role is no master, and the command then answers with the
  // master-only error. The lease stays in scope while `master` is used.
  auto* master = lease.as<MasterRuntime>();
  if (!master) return master_only();
  return master->presence().agent_status();
}
SLOW_COMMAND(agent_status, "", "The assistant door as it was asked for, beside what the machine managed.");

Result<AgentStatus> set_agent_enabled(Call& call, bool enabled, const std::string& actor_staff_id) {
  TRY(require_actor_permission(call, actor_staff_id, Permission::DevicesWrite, "opening the assistant door"));
  return on_master_runtime(call, [&](MasterRuntime& master) -> Result<AgentStatus> {
    // The setting is stored before presence starts. If the write fails, `TRY` returns here and
    // presence is not touched.
    TRY(engine::write_venue_config_as_system(*master.engine(),
                                             {config::entry(settings::agent_enabled, enabled)}));
    // The door opens even while the venue runs on this device alone, and closes with whatever else it shuts.
    master.presence().start();
    // Read after the start, so the answer carries its outcome and not merely the wish just stored.
    return master.presence().agent_status();
  });
}
SLOW_COMMAND(set_agent_enabled, "enabled, actorStaffId",
             "Opens or shuts the assistant door at once. A port that cannot be bound shows in the answer's "
             "`error`.");

Result<MintedPairingCode> generate_agent_pairing_code(Call& call, const std::string& actor_staff_id) {
  TRY(require_actor_permission(call, actor_staff_id, Permission::DevicesWrite, "connecting an assistant"));
  return on_master_runtime(call, [&](MasterRuntime& master) -> Result<MintedPairingCode> {
    // The code is minted for the staff member whose permission was checked above.
    return master.hub().pairing.mint_assistant_pairing_code(actor_staff_id);
  });
}
COMMAND(generate_agent_pairing_code, "actorStaffId",
        "A code with which one assistant connects, to read with the permissions of the person who asked. It "
        "replaces the last code, a device's included.");

}  // namespace
}  // namespace tessaron::app
