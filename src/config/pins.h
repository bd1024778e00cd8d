#pragma once

#include "base/clock.h"
#include "db/connection.h"
#include "model/permission.h"
#include "model/staff.h"

/// Checking a person's PIN against this device's staff table.
///
/// Guessing is slowed, never locked out: from the fourth wrong PIN in a row the person waits 1, 2, 4, 8 and
/// then 16 seconds between tries. The counting checks write, so never call them inside a transaction that
/// their refusal would roll back.
namespace tessaron::config {

/// The whole seconds that this person still has to wait before the next try; none when they need not.
Result<std::optional<i64>> read_pin_attempts(db::Connection& db, std::string_view staff_id, Instant now);

/// Refuses while this person has to wait.
Result<> pin_lockout(db::Connection& db, std::string_view staff_id, Instant now);

/// A right PIN clears the count of wrong ones; a wrong one raises it.
Result<> record_pin_attempt(db::Connection& db, std::string_view staff_id, bool was_right, Instant now);

/// None for someone unknown or without a PIN.
Result<std::optional<std::string>> stored_pin_hash(db::Connection& db, std::string_view staff_id);

/// The same for someone active, and none for anyone else.
Result<std::optional<std::string>> active_pin_hash(db::Connection& db, std::string_view staff_id);

/// Compares a proof with the person's stored hash and counts the attempt.
Result<bool> try_pin(db::Connection& db, std::string_view staff_id, std::string_view stored,
                     std::string_view proof, Instant now);

/// What signing in comes to, given whether the PIN was right.
Result<PinVerdict> sign_in_verdict(db::Connection& db, std::string_view staff_id, bool pin_was_right);

/// Signing in on a replica, which keeps its own count of wrong PINs and changes no hash.
Result<PinVerdict> verify_replicated_pin(db::Connection& db, std::string_view staff_id,
                                         std::string_view proof, Instant now);

/// Whether the proof is right and the person holds the permission. Counts the attempt.
Result<bool> verify_staff_pin_counted(db::Connection& db, std::string_view staff_id, std::string_view proof,
                                      Permission permission, Instant now);

/// The same without waiting or counting.
Result<bool> verify_pin_with_permission(db::Connection& db, std::string_view staff_id, std::string_view proof,
                                        Permission permission);

}  // namespace tessaron::config
