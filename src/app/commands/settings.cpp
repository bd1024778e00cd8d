/*
 * Reads and writes the venue's settings as pairs of text, and decides whether the back office may
 * be disconnected. Reads go through `call.read`. Writes run on the master by one of two routes, as
 * the system or in the name of a staff member whose permission is checked first. The disconnect
 * check changes nothing itself.
 */
#include "engine/admin/settings.h"

#include "app/command.h"
#include "app/gates.h"

namespace tessaron::app {
namespace {

using engine::Events;

Result<std::optional<std::string>> get_venue_config(Call& call, const std::string& key) {
  return call.read([&](auto& db) { return config::venue_config_value(db, key); });
}
COMMAND(get_venue_config, "key", "One venue setting's text as stored, or null when it is unset.");

Result<config::SettingEntries> list_venue_config(Call& call) {
  auto entries = TRY(call.read([](db::Connection& db) {
    return db.all<config::SettingEntries::value_type>("SELECT key, value FROM venue_config ORDER BY key");
  }));
  // The class of a key is worked out by a function and is not a column, so the sealed entries are
  // dropped here after the query and not in its SQL. The rest keep their order by key.
  std::erase_if(entries, [](const auto& entry) {
    return config::config_key_class(entry.first) == config::KeyClass::Sealed;
  });
  return entries;
}
COMMAND(list_venue_config, "",
        "Every setting as a [key, value] pair, except those that have an editor of their own.");

Result<Events> set_venue_config(Call& call, const config::SettingEntries& entries) {
  // No actor is involved on this route, so the engine function for the system is the one that must
  // be called.
  return call.on_master([&](auto& master) { return engine::write_venue_config_as_system(master, entries); });
}
COMMAND(set_venue_config, "entries",
        "Writes [key, value] pairs, except the keys that decide who may do what. Master only.");

Result<Events> set_venue_config_as(Call& call, const std::string& actor_id,
                                   const config::SettingEntries& entries) {
  // The actor is used twice: `on_master_as` checks the permission, and the write then takes the
  // same id as its author.
  return on_master_as(
      call, actor_id, Permission::VenueWrite, "changing approvals or the lock screen",
      [&](auto& master) { return engine::write_venue_config_as_staff(master, actor_id, entries); });
}
COMMAND(set_venue_config_as, "actorStaffId, entries",
        "Writes settings in a manager's name, `approvals.*` and `security.*` included. Master only.");

Result<> authorize_backoffice_disconnect(Call& call, const std::string& venue_name,
                                         const std::string& staff_id, const std::string& pin_proof) {
  // The PIN proof is settled before the venue name is compared, so a caller who fails it learns
  // nothing about the name.
  TRY(require_pin_proof(call, staff_id, pin_proof, Permission::BackofficeWrite,
                        "disconnecting the backoffice"));
  return require_venue_name(call, venue_name);
}
COMMAND(authorize_backoffice_disconnect, "confirmVenueName, staffId, pinProof",
        "Says whether the back office may be disconnected. The front end does the disconnecting.");

}  // namespace
}  // namespace tessaron::app
