#include "config/time_zone.h"

#include "config/settings.h"

namespace tessaron::config {

Result<Zone> venue_zone(db::Connection& db) {
  return Zone::named(TRY(venue_config_value(db, "venue.timezone")).value_or("")).value_or(Zone());
}

}  // namespace tessaron::config
