/*
 * Reads the kiosk pause, whole or as a yes or no.
 */
#include "queries/kiosk_pause.h"

namespace tessaron::queries {

Result<std::optional<KioskPauseView>> kiosk_pause_view(db::Connection& db) {
  return db.select_first<KioskPauseView>("FROM kiosk_pause WHERE id = 1");
}

Result<bool> kiosks_are_paused(db::Connection& db) {
  // No row, or a NULL paused, means false.
  return db.exists("SELECT 1 FROM kiosk_pause WHERE paused");
}

}  // namespace tessaron::queries
