/*
 * Looks up, renames, revokes and deletes rows of device_registry, and keeps their last-seen time,
 * version and model current. Renaming, revoking and deleting run inside Engine::change, so one
 * callback both alters the row and drafts the event about it. The last-seen time, version and
 * model are written by write_soon or write_unlogged and draft nothing. Deletion looks only for
 * inactive rows, so a device has to be revoked first.
 */
#include "engine/admin/devices.h"

#include "base/crypto.h"
#include "base/text.h"
#include "base/version.h"
#include "model/device.h"
#include "model/text_limits.h"

namespace tessaron::engine {
namespace {

constexpr std::size_t max_model_chars = 80;

/// The device that a LAN token was issued to.
struct TokenHolder {
  RECORD(TokenHolder);
  FIELD(std::string, id);
  FIELD(std::string, role);
};

// With `active` left out, ?2 is NULL and the test becomes active = active, so a row in either
// state is found; true or false narrows it to that state.
Result<std::optional<DeviceIdentityPayload>> find_device(db::Connection& db, std::string_view device_id,
                                                         std::optional<bool> active = std::nullopt) {
  return db.select_first<DeviceIdentityPayload>(
      "FROM device_registry WHERE id = ?1 AND active = COALESCE(?2, active)", device_id, active);
}

}  // namespace

Result<> record_device_started(Engine& engine) {
  const DeviceStartedPayload started{.device_id = engine.master_device_id(),
                                     .role = DeviceRole::Master,
                                     .app_version = std::string(app_version())};
  // The callback touches no table: the start exists only as the drafted event.
  TRY(engine.change(system_actor, [&](db::Connection&) { return drafts(no_order, started); }));
  return {};
}

Result<std::optional<Caller>> device_for_token(Engine& engine, std::string_view token) {
  // The table holds only the hash of a token, so the one presented is hashed with the same
  // function that register_device used, and the hashes are compared.
  const auto device = TRY(engine.readers().read([&](db::Connection& db) {
    return db.select_first<TokenHolder>("FROM device_registry WHERE lan_token_hash = ?1 AND active = 1",
                                        sha256_hex(token));
  }));
  if (!device) return std::nullopt;
  return Caller{.device_id = device->id, .role = device_role(device->role)};
}

Result<std::optional<std::string>> agent_device_staff(Engine& engine, std::string_view device_id) {
  return engine.readers().read([&](db::Connection& db) -> Result<std::optional<std::string>> {
    // There are two layers of optional here: the outer is empty when no active agent row matches,
    // the inner when the row names no staff. Both are answered as none.
    const auto staff = TRY(db.maybe<std::optional<std::string>>(
        "SELECT actor_staff_id FROM device_registry WHERE id = ?1 AND active = 1 AND role = ?2", device_id,
        DeviceRole::Agent));
    return staff ? *staff : std::nullopt;
  });
}

void record_device_seen(Engine& engine, std::string_view device_id) {
  // This comes with every request, and losing the last second of it to a crash harms nobody: it waits
  // neither for the engine nor for the disk, and is written within the second.
  engine.write_soon(fmt::format("seen {}", device_id),
                    [device_id = std::string(device_id),
                     seen_at = timestamp(engine.clock().now())](db::Connection& db) -> Result<> {
                      // This runs after the call has returned, so it owns a copy of the id. The
                      // time was taken at the call, so a delayed write still stores when the
                      // request came.
                      return db.run("UPDATE device_registry SET last_seen_at = ?2 WHERE id = ?1", device_id,
                                    seen_at);
                    });
}

Result<> rename_device_record(Engine& engine, const std::string& device_id, std::string_view name) {
  const auto new_name = trim(name);
  if (new_name.empty()) return invariant("a device name cannot be blank");
  if (char_count(new_name) > max_device_name_chars) {
    return invariant("a device name is at most {} characters", max_device_name_chars);
  }
  TRY(engine.change(system_actor, [&](db::Connection& db) -> Result<Drafts> {
    // No state is asked for, so a revoked device can be renamed too.
    const auto device = TRY(find_device(db, device_id));
    if (!device) return not_found("device {} not found", device_id);
    // An unchanged name returns no drafts, so repeating a rename neither writes the row nor logs
    // an event.
    if (device->name == new_name) return Drafts{};
    TRY(db.run("UPDATE device_registry SET name = ?2 WHERE id = ?1", device_id, new_name));
    return drafts(
        no_order,
        DeviceRenamedPayload{
            .device_id = device_id, .name = new_name, .previous_name = device->name, .role = device->role});
  }));
  return {};
}

Result<> revoke_device_record(Engine& engine, const std::string& device_id) {
  TRY(engine.change(system_actor, [&](db::Connection& db) -> Result<Drafts> {
    // Only an active row is found, so a second revocation answers not found instead of drafting
    // the event twice.
    const auto device = TRY(find_device(db, device_id, /*active=*/true));
    if (!device) return not_found("device {} not found or already revoked", device_id);
    // By id: a promoted master keeps the row of the one it replaced, role and all, and that row may go.
    if (device_id == engine.master_device_id()) return invariant("cannot revoke the master");
    // Once the hash is NULL no token can match the row, because an SQL comparison with NULL is
    // never true.
    TRY(db.run("UPDATE device_registry SET active = 0, lan_token_hash = NULL WHERE id = ?1", device_id));
    return Drafts{draft(no_order, device_revoked_type, *device)};
  }));
  return {};
}

Result<> delete_forgotten_device(Engine& engine, const std::string& device_id) {
  TRY(engine.change(system_actor, [&](db::Connection& db) -> Result<Drafts> {
    const auto device = TRY(find_device(db, device_id, /*active=*/false));
    if (!device) return not_found("device {} not found, or not revoked", device_id);
    TRY(db.run("DELETE FROM device_registry WHERE id = ?1", device_id));
    // The payload was read before the DELETE, as nothing is left to read afterwards.
    return Drafts{draft(no_order, device_forgotten_type, *device)};
  }));
  return {};
}

void record_device_version(Engine& engine, std::string_view device_id,
                           const std::optional<std::string>& app_version) {
  if (!app_version) return;
  const auto stored = engine.write_unlogged([&](db::Connection& db) {
    // IS NOT counts NULL as a value, so a first version replaces an empty column, while the same
    // version reported again changes no row.
    return db.run("UPDATE device_registry SET app_version = ?2 WHERE id = ?1 AND app_version IS NOT ?2",
                  device_id, app_version);
  });
  if (!stored) {
    log::warn("could not record {}'s version {}: {}", device_id, *app_version, stored.error().message);
  }
}

void record_device_model(Engine& engine, std::string_view device_id,
                         const std::optional<std::string>& model) {
  // A blank model counts as not stated and leaves the stored one alone.
  const auto stated = non_blank(model);
  if (!stated) return;
  const auto stored = engine.write_unlogged([&](db::Connection& db) {
    // The text is cut to 80 characters before it is bound, so the comparison also uses the cut
    // form and a longer model, sent again, does not rewrite the row.
    return db.run("UPDATE device_registry SET model = ?2 WHERE id = ?1 AND model IS NOT ?2", device_id,
                  first_chars(*stated, max_model_chars));
  });
  if (!stored) log::warn("could not record {}'s model: {}", device_id, stored.error().message);
}

}  // namespace tessaron::engine
