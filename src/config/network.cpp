#include "config/network.h"

#include "base/text.h"
#include "config/settings.h"

namespace tessaron::config {
namespace {

Result<u16> port_setting(db::Connection& db, std::string_view key, u16 fallback) {
  return static_cast<u16>(TRY(integer_setting(db, key, lowest_lan_port, UINT16_MAX)).value_or(fallback));
}

}  // namespace

Result<bool> lan_enabled(db::Connection& db) {
  // A stored switch decides alone: "false" keeps the LAN off even with devices paired.
  if (const auto text = TRY(venue_config_value(db, "lan.enabled"))) return trim(*text) == "true";
  return db.exists("SELECT 1 FROM device_registry WHERE active = 1 AND role NOT IN ('master', 'agent')");
}

Result<u16> lan_port(db::Connection& db) {
  return port_setting(db, "lan.port", default_lan_port);
}

Result<bool> lan_advertise_enabled(db::Connection& db) {
  return switch_setting(db, "lan.advertise", true);
}

}  // namespace tessaron::config
