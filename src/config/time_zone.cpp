/*
 * Looks up the stored zone name and falls back to the default zone.
 */
#include "config/time_zone.h"

#include "config/venue_settings.h"

namespace tessaron::config {

Result<Zone> venue_zone(db::Connection& db) {
  return Zone::named(TRY(read(db, settings::venue_timezone)).value_or("")).value_or(Zone());
}

}  // namespace tessaron::config
