/*
 * Checks a caller's standing or stated intent before a command goes on, and answers a refusal that
 * says what is lacking. Permission, venue name and outstanding work are judged from reads through
 * the `Call`; a PIN is checked on the writing connection. The gates change no role or setting
 * themselves, so a command has to pass on their failure before it acts.
 */
#include "app/gates.h"

#include <utf8proc.h>

#include "base/text.h"
#include "config/permissions.h"
#include "config/pins.h"
#include "config/venue_settings.h"
#include "storage/statistics.h"

namespace tessaron::app {
namespace {

std::string needs_someone(std::string_view doing, Permission permission) {
  return fmt::format("{} needs someone who may {}", doing, permission_id(permission));
}

/// Only the letters and digits, of any script, in lower case.
std::string comparable_name(std::string_view name) {
  // "Bar No. 5" and "bar-no 5" both become "barno5". The first letter of a Unicode category is its
  // major class: `Lu` and `Ll` are letters, `Nd` is a digit.
  std::string kept;
  while (!name.empty()) {
    utf8proc_int32_t character = 0;
    const auto length =
        utf8proc_iterate(reinterpret_cast<const u8*>(name.data()), std::ssize(name), &character);
    // Invalid UTF-8 gives a negative length, which must not reach `remove_prefix`; the name ends
    // there.
    if (length < 1) break;
    const char major_category = *utf8proc_category_string(character);
    if (major_category == 'L' || major_category == 'N') kept += name.substr(0, length);
    name.remove_prefix(length);
  }
  return to_lower(kept);
}

}  // namespace

Result<> require_actor_permission(Call& call, std::string_view actor_id, Permission permission,
                                  std::string_view doing) {
  if (TRY(call.read([&](auto& db) { return config::staff_has_permission(db, actor_id, permission); })))
    return {};
  return with_permission(forbidden(needs_someone(doing, permission)), permission_id(permission));
}

Result<> require_pin_proof(Call& call, std::string_view staff_id, std::string_view pin_proof,
                           Permission permission, std::string_view doing) {
  // The lease has to live until the check is done, since it keeps `role` from being replaced
  // meanwhile. Only the master has an engine, and so takes the counted check with the present
  // time.
  const auto lease = call.runtime().lease();
  auto* role = TRY(lease.require_role());
  return role->with_database([&](db::Connection& db) -> Result<> {
    const bool proven =
        TRY(role->engine()
                ? config::verify_staff_pin_counted(db, staff_id, pin_proof, permission, call.clock().now())
                : config::verify_pin_with_permission(db, staff_id, pin_proof, permission));
    if (proven) return {};
    return approval_required("{}, and their PIN", needs_someone(doing, permission));
  });
}

Result<> require_venue_name(Call& call, std::string_view typed) {
  const auto name =
      non_blank(TRY(call.read([](auto& db) { return config::read(db, settings::venue_name); })));
  // A venue without a name has nothing to compare, so any text passes.
  if (!name || comparable_name(typed) == comparable_name(*name)) return {};
  return invariant("the venue name does not match");
}

Result<Outstanding> require_reason_for_outstanding(Call& call, std::string_view reason) {
  auto work = TRY(call.read(storage::count_outstanding_work));
  // The counts are answered in both passing cases, so the caller can still see what is unfinished
  // when a reason was given.
  if (!work.unfinished.any() || !is_blank(reason)) return work;
  return illegal_state(
      "unfinished work needs a stated reason before it is deleted (open checks: {}, uncounted drawers: {}, "
      "closes not accepted upstream: {}, offline orders not replayed: {})",
      work.unfinished.open_orders, work.unfinished.open_register_sessions, work.unfinished.pending_closes,
      work.unfinished.pending_offline_commands);
}

}  // namespace tessaron::app
