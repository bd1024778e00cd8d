#include "config/network.h"

#include "base/text.h"
#include "config/venue_settings.h"
#include "model/device_role.h"

namespace tessaron::config {
Result<bool> lan_enabled(db::Connection& db) {
  // A stored switch decides alone: "false" keeps the LAN off even with devices paired.
  if (const auto text = TRY(stored_text(db, settings::lan_enabled)))
    return settings::lan_enabled.reads(*text);
  return db.exists("SELECT 1 FROM device_registry WHERE active = 1 AND role NOT IN (?1, ?2)",
                   DeviceRole::Master, DeviceRole::Agent);
}

Result<u16> lan_port(db::Connection& db) {
  return static_cast<u16>(TRY(read(db, settings::lan_port)));
}

Result<bool> lan_advertise_enabled(db::Connection& db) {
  return read(db, settings::lan_advertise);
}

}  // namespace tessaron::config
