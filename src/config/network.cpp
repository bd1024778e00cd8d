#include "config/network.h"

#include <mutex>

#include "base/log.h"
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

namespace {

/// Says once that the stored port does not read, and again only once it has read or been changed: the port
/// is read whenever the network starts and whenever its page is open.
void tell_of_unreadable_port(const std::optional<std::string>& unreadable) {
  static std::mutex mutex;
  static std::optional<std::string> told;
  const std::lock_guard lock(mutex);
  if (unreadable == told) return;
  told = unreadable;
  if (!unreadable) return;
  log::warn("venue_config {} {:?} is not a port from {} to {}; the venue network uses {}",
            settings::lan_port.key, first_chars(*unreadable, 64), lowest_lan_port, UINT16_MAX,
            default_lan_port);
}

}  // namespace

Result<u16> lan_port(db::Connection& db) {
  const auto& setting = settings::lan_port;
  const auto text = TRY(stored_text(db, setting));
  const auto port = read_integer(text, setting.least, setting.most, setting.is_trimmed);
  tell_of_unreadable_port(text && !port ? text : std::nullopt);
  return static_cast<u16>(port.value_or(setting.when_unset));
}

Result<bool> lan_advertise_enabled(db::Connection& db) {
  return read(db, settings::lan_advertise);
}

}  // namespace tessaron::config
