/*
 * Keeps the kiosk's pause state in one row, which each pause or resumption overwrites.
 */
#include "model/kiosk_maintenance.h"
#include "model/kiosk_pause.h"
#include "projection/projector.h"
#include "projection/stored/kitchen.h"

namespace tessaron::projection {
namespace {

// The payload's type alone decides `paused`: KioskPausedPayload gives true, KioskResumedPayload
// false.
template <class Change>
Result<> pause_changed(db::Connection& db, const Event& event, const Change& change) {
  // The key is always 1, so a resumption also replaces the pause's reason, staff id and time.
  return db.upsert(stored::kiosk_pause, {.id = 1},
                   {.paused = Change::type == KioskPausedPayload::type,
                    .reason = change.reason,
                    .changed_by_staff_id = change.by_staff_id,
                    .changed_at = event.created_at});
}

}  // namespace

Projectors kiosk_projectors() {
  return {on(pause_changed<KioskPausedPayload>), on(pause_changed<KioskResumedPayload>),
          log_only<KioskMaintenanceRecordedPayload>()};
}

}  // namespace tessaron::projection
