/*
 * Manages the roster and its PINs. Lookups read the local database, while changes to staff run on
 * the master, behind a check of the actor's permission or PIN where one is needed. Checking a PIN
 * is the exception that works on either kind of device: with an engine it asks the engine, without
 * one it uses the replicated data.
 */
#include "engine/admin/staff.h"

#include "app/application.h"
#include "app/command.h"
#include "app/gates.h"
#include "config/pins.h"
#include "engine/admin/pins.h"
#include "queries/staff.h"

namespace tessaron::app {
namespace {

using Text = const std::string&;
using OptionalText = const std::optional<std::string>&;

READ_COMMAND(Ordered, get_staff, queries::query_staff_list, "Everyone on the roster, by name.");

Result<std::vector<StaffView>> get_staff_holding(Call& call, Permission permission, OptionalText except_id) {
  return call.read([&](auto& db) { return queries::staff_holding_permission(db, permission, except_id); });
}
COMMAND(get_staff_holding, "permission, exceptStaffId",
        "Who could approve something that needs this permission.");

Result<PinVerdict> verify_staff_pin(Call& call, Text staff_id, Text pin_proof) {
  // The lease is kept for the whole function because `role` is a plain pointer obtained through
  // it.
  const auto lease = call.runtime().lease();
  auto* role = TRY(lease.require_role());
  // Only a role with an engine takes this path. Any other role returns null here and goes on to
  // the replicated check.
  if (auto* master = role->engine()) return engine::verify_active_staff_pin(*master, staff_id, pin_proof);

  // `with_database` is given a function that yields no value, so the verdict travels out through
  // this variable. It starts as a wrong PIN, so that nothing but a completed check can say
  // otherwise.
  auto verdict = PinVerdict::WrongPin;
  TRY(role->with_database([&](db::Connection& db) -> Result<> {
    verdict = TRY(config::verify_replicated_pin(db, staff_id, pin_proof, call.clock().now()));
    return {};
  }));
  return verdict;
}
COMMAND(verify_staff_pin, "staffId, pinProof",
        "Whether a PIN opens the till. Works while the master is away.");

// Takes no actor, as this is for a PIN that does not exist yet. Replacing a forgotten one starts
// with `staff_clear_pin`.
Result<> set_staff_pin(Call& call, Text staff_id, Text pin_proof) {
  return call.on_master(
      [&](auto& master) { return engine::store_first_staff_pin(master, staff_id, pin_proof); });
}
COMMAND(set_staff_pin, "staffId, pinHash",
        "Gives a PIN, as its SHA-256 in hex, to someone who has none. Master only.");

// Two people are involved: `pin_proof` belongs to `actor_id`, who needs the permission, and the
// PIN that is cleared belongs to `staff_id`.
Result<> staff_clear_pin(Call& call, Text staff_id, Text actor_id, Text pin_proof) {
  TRY(require_pin_proof(call, actor_id, pin_proof, Permission::StaffWrite, "resetting a PIN"));
  return call.on_master([&](auto& master) { return engine::clear_staff_pin(master, staff_id); });
}
COMMAND(staff_clear_pin, "id, actorStaffId, pinProof",
        "Clears a forgotten PIN, so that its owner chooses a new one at the next sign-in. Master only.");

Result<> staff_create(Call& call, Text name, Text role, OptionalText actor_id) {
  // While nobody can sign in there is no privilege to protect, and a gate would leave the venue no way in.
  const bool is_first = TRY(call.on_master(
      [](engine::Engine& master) { return master.readers().read(queries::has_no_active_staff); }));
  // The gate applies as soon as one person is active. A null actor is passed on as an empty id, so
  // it still has to get through the permission check.
  if (!is_first)
    TRY(require_actor_permission(call, actor_id.value_or(""), Permission::StaffWrite, "adding a colleague"));

  // For the first person the actor is dropped even if one was sent, so the new row names no
  // author. After that the id that passed the gate is recorded.
  return call.on_master([&](auto& master) {
    return engine::insert_staff_member(master, name, role, is_first ? std::nullopt : actor_id);
  });
}
COMMAND(staff_create, "name, role, actorStaffId",
        "Adds a colleague. The actor may be null only while nobody is active. Master only.");

Result<> staff_update(Call& call, Text staff_id, OptionalText name, OptionalText role,
                      std::optional<bool> active, OptionalText avatar_url, Text actor_id) {
  // Every field is optional, so absent and false are different: `active` set to false deactivates
  // the person, while null leaves them as they are.
  const engine::StaffEdit edit{.name = name, .role = role, .active = active, .avatar_url = avatar_url};
  return on_master_as(call, actor_id, Permission::StaffWrite, "editing a colleague", [&](auto& master) {
    return engine::update_staff_member(master, staff_id, edit, actor_id);
  });
}
COMMAND(
    staff_update, "id, name, role, active, avatarUrl, actorStaffId",
    "Edits a colleague. Null leaves a field as it is; an empty `avatarUrl` removes the picture. Master only.");

Result<engine::Events> set_staff(Call& call, const std::vector<StaffUpsert>& members) {
  // Only the presence of the credential matters here; its content is not used. A store that cannot
  // be read and a store without the credential are told apart, since the first is a fault of the
  // device and the second means that no back office is connected.
  const auto credential = call.application().store().get("sync_credential");
  if (!credential) return failed("could not open the credential store: {}", credential.error().message);
  if (credential->is_null()) {
    return failed("the roster is the backoffice pull's to write, and this venue is not connected to one");
  }
  return call.on_master([&](auto& master) { return engine::apply_synced_staff(master, members); });
}
COMMAND(set_staff, "members",
        "Applies the back office's roster, deactivating whom it no longer lists. Master only.");

MASTER_COMMAND(Ordered, adopt_synced_staff, engine::adopt_synced_staff_rows,
               "Makes the back office's people the venue's own, and counts them. Master only.");

}  // namespace
}  // namespace tessaron::app
