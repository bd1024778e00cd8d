#pragma once

#include "db/connection.h"
#include "model/kiosk_maintenance.h"

namespace tessaron::queries {

/// Each kiosk's last record in the log, whatever its own clock said, by device id.
Result<std::vector<KioskMaintenanceLatest>> latest_kiosk_maintenance(db::Connection& db);

}  // namespace tessaron::queries
