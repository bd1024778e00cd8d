#pragma once

#include "base/clock.h"
#include "db/connection.h"
#include "model/telemetry.h"

/// How large the venue is and how much it trades, read from the master's books for the usage report.
namespace tessaron::queries {

/// The catalog index's rows and the active staff.
Result<Sizes> count_install_sizes(db::Connection& db);

/// Whether a register was closed in the seven days up to `now`, before them, or never. A close time that
/// cannot be read still says that a register was closed.
Result<Activity> install_activity(db::Connection& db, Instant now);

}  // namespace tessaron::queries
