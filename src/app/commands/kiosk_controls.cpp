/*
 * Offers two reads, of the kiosks' pause and of their maintenance records, and one write that
 * stores the code for the kiosk's menu. The reads go straight to their queries, while the write
 * passes through on_master_as with an actor and a permission.
 */
#include "app/command.h"
#include "app/gates.h"
#include "engine/admin/pins.h"
#include "queries/kiosk_maintenance.h"
#include "queries/kiosk_pause.h"

namespace tessaron::app {
namespace {

READ_COMMAND(Ordered, get_kiosk_pause, queries::kiosk_pause_view,
             "The kiosks' pause, or null when nobody has ever paused them.");

READ_COMMAND(Ordered, get_kiosk_maintenance_latest, queries::latest_kiosk_maintenance,
             "Each kiosk's latest maintenance record, by device id. Works on a terminal too.");

Result<engine::Events> set_kiosk_maintenance_code(Call& call, const std::string& actor_id,
                                                  const std::optional<std::string>& code) {
  // The gate gets the actor and the needed permission before the lambda is handed a master. An
  // empty optional is passed on as it is, and means removal.
  return on_master_as(
      call, actor_id, Permission::DevicesWrite, "setting the kiosks' maintenance code",
      [&](auto& master) { return engine::store_kiosk_maintenance_code(master, actor_id, code); });
}
SLOW_COMMAND(set_kiosk_maintenance_code, "actorStaffId, code",
             "Sets the code that opens a kiosk's own menu, or removes it with null. Master only.");

}  // namespace
}  // namespace tessaron::app
