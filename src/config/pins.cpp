/*
 * Checks staff PINs and makes someone who keeps failing wait longer. The count of wrong PINs and
 * the time of the last one live in the staff row: record_pin_attempt writes them, and
 * read_pin_attempts turns them into the seconds left to wait. The counted checks ask pin_lockout
 * first, then try_pin, which verifies and records, and look at grants only after a right PIN.
 */
#include "config/pins.h"

#include "config/permissions.h"
#include "config/pin_hash.h"

namespace tessaron::config {
namespace {

using std::chrono::seconds;

constexpr i64 wrong_pins_before_waiting = 4;
constexpr i64 max_wait_doublings = 4;

}  // namespace

Result<std::optional<i64>> read_pin_attempts(db::Connection& db, std::string_view staff_id, Instant now) {
  const auto row = TRY(db.maybe<std::pair<i64, std::string>>(
      "SELECT pin_attempts, pin_attempt_at FROM staff WHERE id = ?1 AND pin_attempt_at IS NOT NULL",
      staff_id));
  if (!row) return std::nullopt;

  const auto& [wrong_pins, last_text] = *row;
  const auto last = parse_timestamp(last_text);
  if (wrong_pins < wrong_pins_before_waiting || !last) return std::nullopt;

  // The fourth wrong PIN costs 1 second, the next ones 2, 4 and 8, and from the eighth on it stays
  // at 16. After six wrong PINs and 3 seconds, 1 second is left. The return above keeps the shift
  // from being negative, the cap from growing too large.
  const seconds wait(1 << std::min(wrong_pins - wrong_pins_before_waiting, max_wait_doublings));
  // A time in the future, from a clock that was set back, waits the whole window rather than none.
  const auto elapsed = std::max(std::chrono::duration_cast<seconds>(now - *last), seconds(0));
  if (elapsed >= wait) return std::nullopt;
  return (wait - elapsed).count();
}

Result<> pin_lockout(db::Connection& db, std::string_view staff_id, Instant now) {
  if (const auto wait = TRY(read_pin_attempts(db, staff_id, now))) {
    return invariant("too many wrong PINs — wait {}s and try again", *wait);
  }
  return {};
}

Result<> record_pin_attempt(db::Connection& db, std::string_view staff_id, bool was_right, Instant now) {
  if (was_right)
    return db.run("UPDATE staff SET pin_attempts = 0, pin_attempt_at = NULL WHERE id = ?1", staff_id);
  // The database adds the one itself, so a count read earlier cannot be written back over a newer
  // one.
  return db.run("UPDATE staff SET pin_attempts = pin_attempts + 1, pin_attempt_at = ?2 WHERE id = ?1",
                staff_id, timestamp(now));
}

// Does not look at whether the person is active. The callers here go on to staff_has_permission,
// which finds no role for an inactive person and so grants nothing.
Result<std::optional<std::string>> stored_pin_hash(db::Connection& db, std::string_view staff_id) {
  return db.maybe<std::string>("SELECT pin_hash FROM staff WHERE id = ?1 AND pin_hash IS NOT NULL", staff_id);
}

Result<std::optional<std::string>> active_pin_hash(db::Connection& db, std::string_view staff_id) {
  return db.maybe<std::string>(
      "SELECT pin_hash FROM staff WHERE id = ?1 AND active = 1 AND pin_hash IS NOT NULL", staff_id);
}

Result<bool> try_pin(db::Connection& db, std::string_view staff_id, std::string_view stored,
                     std::string_view proof, Instant now) {
  const bool right = verify_pin_hash(stored, proof);
  // When the outcome cannot be recorded, the error is returned instead of the verdict, so even a
  // right PIN is not accepted.
  TRY(record_pin_attempt(db, staff_id, right, now));
  return right;
}

// A right PIN is not enough to sign in: someone whose role grants nothing gets NothingGranted,
// which is told apart from WrongPin only once the PIN was right.
Result<PinVerdict> sign_in_verdict(db::Connection& db, std::string_view staff_id, bool pin_was_right) {
  if (!pin_was_right) return PinVerdict::WrongPin;
  return TRY(staff_grants(db, staff_id)).empty() ? PinVerdict::NothingGranted : PinVerdict::Accepted;
}

Result<PinVerdict> verify_replicated_pin(db::Connection& db, std::string_view staff_id,
                                         std::string_view proof, Instant now) {
  // Someone without a PIN, or no longer active, has nothing to guess at, so nothing is counted.
  const auto stored = TRY(active_pin_hash(db, staff_id));
  if (!stored) return PinVerdict::WrongPin;
  // Has to come before try_pin: an attempt during the wait is refused unverified and uncounted, so
  // it does not lengthen the wait.
  TRY(pin_lockout(db, staff_id, now));
  const bool right = TRY(try_pin(db, staff_id, *stored, proof, now));
  return sign_in_verdict(db, staff_id, right);
}

Result<bool> verify_staff_pin_counted(db::Connection& db, std::string_view staff_id, std::string_view proof,
                                      Permission permission, Instant now) {
  TRY(pin_lockout(db, staff_id, now));
  const auto stored = TRY(stored_pin_hash(db, staff_id));
  if (!stored || !TRY(try_pin(db, staff_id, *stored, proof, now))) return false;
  return staff_has_permission(db, staff_id, permission);
}

Result<bool> verify_pin_with_permission(db::Connection& db, std::string_view staff_id, std::string_view proof,
                                        Permission permission) {
  const auto stored = TRY(stored_pin_hash(db, staff_id));
  if (!stored || !verify_pin_hash(*stored, proof)) return false;
  return staff_has_permission(db, staff_id, permission);
}

}  // namespace tessaron::config
