#include "model/kiosk_maintenance.h"
#include "model/kiosk_pause.h"
#include "projection/projector.h"

namespace tessaron::projection {
namespace {

Result<> pause_changed(db::Connection& db, const Event& event, const KioskPauseChangedPayload& change) {
  return db.run(R"sql(
    INSERT OR REPLACE INTO kiosk_pause (id, paused, reason, changed_by_staff_id, changed_at)
    VALUES (1, ?1, ?2, ?3, ?4))sql",
                event.type == "kiosk.paused", change.reason, change.by_staff_id, event.created_at);
}

}  // namespace

Projectors kiosk_projectors() {
  return {on("kiosk.paused", pause_changed), on("kiosk.resumed", pause_changed),
          log_only<KioskMaintenanceRecordedPayload>()};
}

}  // namespace tessaron::projection
