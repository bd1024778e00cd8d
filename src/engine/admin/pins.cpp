/*
 * Keeps the hashes of staff PINs and the kiosks' maintenance code. Setting and clearing run inside
 * Engine::change and return drafts for the log, while a sign-in uses write_unlogged and leaves no
 * event. A PIN arrives as a proof, the SHA-256 of its digits in hex, but a maintenance code
 * arrives as digits and is turned into such a proof here to compare it with the PINs.
 */
#include "engine/admin/pins.h"

#include "base/crypto.h"
#include "config/pin_hash.h"
#include "config/pins.h"
#include "config/venue_settings.h"
#include "engine/admin/settings.h"
#include "engine/admin/staff.h"

namespace tessaron::engine {
namespace {

// None writes NULL, which is how a PIN is cleared. No row changed means that no one has this id.
Result<> write_pin_hash(db::Connection& db, std::string_view staff_id,
                        const std::optional<std::string>& hash) {
  const auto changed = TRY(db.run_counting("UPDATE staff SET pin_hash = ?2 WHERE id = ?1", staff_id, hash));
  if (changed == 0) return staff_not_found(staff_id);
  return {};
}

Result<> check_maintenance_code(Engine& engine, std::string_view code) {
  if (!config::is_maintenance_code(code)) return invariant("a maintenance code is 6 to 8 digits");

  // A cleared PIN is NULL, and NULL != '' is not true in SQL, so those rows drop out as well.
  const auto pin_hashes = TRY(engine.readers().read([](db::Connection& db) {
    return db.all<std::string>("SELECT pin_hash FROM staff WHERE active = 1 AND pin_hash != ''");
  }));
  const auto proof = sha256_hex(code);
  // Salted hashes cannot be looked up by value, so the code is tried on each as if it were typed
  // as a PIN.
  for (const auto& hash : pin_hashes) {
    if (!config::verify_pin_hash(hash, proof)) continue;
    return with_reason(
        invariant("this is a staff member's PIN — a maintenance code is typed where guests stand, "
                  "so it must open nothing else"),
        RefusalReason::MaintenanceCodeIsAPin);
  }
  return {};
}

}  // namespace

Result<> store_first_staff_pin(Engine& engine, std::string_view staff_id, std::string_view proof) {
  const auto hash = config::hash_pin(proof);
  TRY(engine.change(system_actor, [&](db::Connection& db) -> Result<Drafts> {
    // Looked up in the same change as the write, so that no other PIN can slip in between.
    if (TRY(config::stored_pin_hash(db, staff_id))) {
      return forbidden("this person already has a PIN — a manager resets it before a new one can be set");
    }
    TRY(write_pin_hash(db, staff_id, hash));
    return staff_updated(1);
  }));
  return {};
}

Result<> clear_staff_pin(Engine& engine, std::string_view staff_id) {
  TRY(engine.change(system_actor, [&](db::Connection& db) -> Result<Drafts> {
    TRY(write_pin_hash(db, staff_id, std::nullopt));
    return staff_updated(1);
  }));
  return {};
}

Result<PinVerdict> verify_active_staff_pin(Engine& engine, std::string_view staff_id,
                                           std::string_view proof) {
  return engine.write_unlogged([&](db::Connection& db) -> Result<PinVerdict> {
    const auto stored = TRY(config::active_pin_hash(db, staff_id));
    if (!stored) return PinVerdict::WrongPin;

    const auto now = engine.clock().now();
    // Comes before the attempt, so even the right PIN is refused while the person has to wait.
    TRY(config::pin_lockout(db, staff_id, now));
    const bool right = TRY(config::try_pin(db, staff_id, *stored, proof, now));
    // Only a proof that has just matched may be hashed anew, since a wrong one would replace the
    // person's PIN.
    if (right && !config::is_salted_pin_hash(*stored))
      TRY(write_pin_hash(db, staff_id, config::hash_pin(proof)));
    return config::sign_in_verdict(db, staff_id, right);
  });
}

Result<Events> store_kiosk_maintenance_code(Engine& engine, std::string_view actor_id,
                                            const std::optional<std::string>& code) {
  if (code) TRY(check_maintenance_code(engine, *code));
  const config::SettingEntries entries{
      config::entry(settings::kiosk_maintenance_code, code ? config::hash_kiosk_code(*code) : "")};
  return engine.change(actor_id, [&](db::Connection& db) { return store_settings(db, entries); });
}

}  // namespace tessaron::engine
