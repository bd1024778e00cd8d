#include "model/kiosk_maintenance.h"
#include "model/kiosk_pause.h"
#include "projection/projector.h"
#include "projection/stored/kitchen.h"

namespace tessaron::projection {
namespace {

Result<> pause_changed(db::Connection& db, const Event& event, const KioskPauseChangedPayload& change) {
  return db.upsert(stored::kiosk_pause, {.id = 1},
                   {.paused = event.type == "kiosk.paused",
                    .reason = change.reason,
                    .changed_by_staff_id = change.by_staff_id,
                    .changed_at = event.created_at});
}

}  // namespace

Projectors kiosk_projectors() {
  return {on("kiosk.paused", pause_changed), on("kiosk.resumed", pause_changed),
          log_only<KioskMaintenanceRecordedPayload>()};
}

}  // namespace tessaron::projection
