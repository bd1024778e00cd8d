#include "queries/device.h"

#include "db/sync_state.h"
#include "model/device_role.h"

namespace tessaron::queries {
namespace {

Result<std::optional<DeviceLastAction>> last_action_of(db::Connection& db, const DeviceView& device,
                                                       std::string_view own_id) {
  // The master signs its own events with its role rather than its id. Only this master's row is meant by
  // that: after a promotion, the row of the master that was replaced has the role too.
  const std::string also_logged_as{device.id == own_id ? master_signature : device.id};
  return db.select_first<DeviceLastAction>(R"sql(
      FROM order_events
     WHERE device_id IN (?1, ?2) AND actor_staff_id <> 'system'
     ORDER BY epoch DESC, seq DESC LIMIT 1)sql",
                                           device.id, also_logged_as);
}

}  // namespace

Result<std::vector<DeviceView>> device_views(db::Connection& db) {
  auto devices = TRY(db.select<DeviceView>("FROM device_registry ORDER BY name"));
  const auto own_id = TRY(db::read_sync_state(db, db::SyncKey::master_device_id)).value_or("");
  for (auto& device : devices) device.last_action = TRY(last_action_of(db, device, own_id));
  return devices;
}

Result<std::vector<DeviceView>> paired_devices(db::Connection& db) {
  return db.select<DeviceView>("FROM device_registry WHERE active = 1 ORDER BY name");
}

Result<std::optional<std::string>> active_device_role(db::Connection& db, std::string_view device_id) {
  return db.maybe<std::string>("SELECT role FROM device_registry WHERE id = ?1 AND active = 1", device_id);
}

Result<std::optional<std::string>> device_name_by_id(db::Connection& db, std::string_view device_id) {
  return db.maybe<std::string>("SELECT name FROM device_registry WHERE id = ?1 AND name <> ''", device_id);
}

}  // namespace tessaron::queries
