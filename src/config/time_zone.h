#pragma once

#include "base/calendar.h"
#include "db/connection.h"

namespace tessaron::config {

/// The zone of the venue's wall clocks: UTC unless `venue.timezone` is exactly the name of one.
Result<Zone> venue_zone(db::Connection& db);

}  // namespace tessaron::config
