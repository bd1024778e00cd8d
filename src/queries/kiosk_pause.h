#pragma once

#include "db/connection.h"
#include "model/kiosk_pause.h"

namespace tessaron::queries {

/// None until somebody has paused the kiosks.
Result<std::optional<KioskPauseView>> kiosk_pause_view(db::Connection& db);

Result<bool> kiosks_are_paused(db::Connection& db);

}  // namespace tessaron::queries
