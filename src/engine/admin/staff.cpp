/*
 * Edits the roster, both the venue's own people (source "local") and those from the back office
 * (source "sync"). Each change validates, writes and returns staff_updated with the number of rows
 * touched, all inside one Engine::change. Edits by a person also pass a comparison of the
 * permissions before and after, made while the old row is still in place. The changes are made as
 * system_actor, and the acting person's id serves for that comparison.
 */
#include "engine/admin/staff.h"

#include "base/ids.h"
#include "base/text.h"
#include "config/permissions.h"
#include "config/reference_tables.h"
#include "config/staff_roles.h"
#include "model/reference.h"
#include "model/reference_data.h"
#include "model/text_limits.h"

namespace tessaron::engine {
namespace {

Result<std::string> required_text(std::string_view text, std::string_view what) {
  if (is_blank(text)) return invariant("{} is required", what);
  return trim(text);
}

// The length is measured after trimming, in characters, so spaces around a name do not count
// towards the limit.
Result<std::string> required_name(std::string_view text) {
  auto name = TRY(required_text(text, "name"));
  if (char_count(name) > max_staff_name_chars) {
    return invariant("a person's name is at most {} characters", max_staff_name_chars);
  }
  return name;
}

// An inactive person holds nothing, whatever their role. Deactivating therefore counts as losing
// every grant, and activating as gaining those of the role.
Result<PermissionSet> grants_of(db::Connection& db, std::string_view role, bool active) {
  if (!active) return PermissionSet{};
  return config::role_grants(db, role);
}

// Takes absent fields of the edit from the person's row, so a change of role, of activity or of
// both is judged by the same comparison. It must run before the update, which would make before
// and after equal.
Result<> check_change_of_grants(db::Connection& db, std::string_view staff_id, const StaffRow& person,
                                const StaffEdit& edit, std::string_view actor_id) {
  const auto before = TRY(grants_of(db, person.role, person.active));
  const auto after = TRY(grants_of(db, edit.role.value_or(person.role), edit.active.value_or(person.active)));
  TRY(config::check_actor_can_grant(db, actor_id, edit.name.value_or(person.name), before, after));

  const bool gives_up_management = config::holds_management(before) && !config::holds_management(after);
  // Asked only when this person stops holding management. The person is left out of the count,
  // since the table still shows their old role.
  if (gives_up_management && !TRY(config::others_keep_management(db, staff_id))) {
    return Failure(config::nobody_keeps_management());
  }
  return {};
}

/// Answers how many rows changed. Someone whom the venue has adopted stays its own.
Result<i64> upsert_synced_member(db::Connection& db, const StaffUpsert& member) {
  // Such a member is skipped and logged instead of failing, so one bad id does not stop the rest
  // of the roster.
  if (config::device_actor_grants(member.id)) {
    log::error("staff: refusing pulled member {} — the id {} belongs to a system actor", member.name,
               member.id);
    return 0;
  }
  // Being listed means being active, so someone who returns to the roster is activated again.
  const bool wrote = TRY(db.upsert_if_changed(config::reference_table::synced_staff, {.source = "sync"},
                                              {.id = member.id,
                                               .name = member.name,
                                               .role = member.role,
                                               .active = true,
                                               .avatar_url = member.avatar_url}));
  return wrote ? 1 : 0;
}

// The roster goes in as one JSON parameter, from which json_each yields the ids. An empty roster
// lists no one, so every active synced person is deactivated. Those already inactive are not
// counted again.
Result<i64> deactivate_unlisted(db::Connection& db, const std::vector<StaffUpsert>& roster) {
  return db.run_counting(R"(
      UPDATE staff SET active = 0
       WHERE source = 'sync' AND active = 1 AND id NOT IN (SELECT value ->> 'id' FROM json_each(?1)))",
                         json::to_text(roster));
}

}  // namespace

Result<> insert_staff_member(Engine& engine, std::string_view name, std::string_view role,
                             const std::optional<std::string>& actor_id) {
  const auto trimmed_name = TRY(required_name(name));
  const auto trimmed_role = TRY(required_text(role, "role"));

  TRY(engine.change(system_actor, [&](db::Connection& db) -> Result<Drafts> {
    if (actor_id) {
      const auto grants = TRY(config::role_grants(db, trimmed_role));
      // A new person starts from no grants, so the actor has to be able to grant all that the role
      // brings.
      TRY(config::check_actor_can_grant(db, *actor_id, trimmed_name, {}, grants));
    }
    TRY(db.insert(
        config::reference_table::staff,
        {.id = new_id(), .name = trimmed_name, .role = trimmed_role, .active = true, .source = "local"}));
    return staff_updated(1);
  }));
  return {};
}

Result<> update_staff_member(Engine& engine, std::string_view staff_id, StaffEdit edit,
                             std::string_view actor_id) {
  TRY(engine.change(system_actor, [&](db::Connection& db) -> Result<Drafts> {
    const auto person = TRY(db.select_first<StaffRow>("FROM staff WHERE id = ?1", staff_id));
    if (!person) return staff_not_found(staff_id);
    // Of a synced person only the active flag can be edited here.
    if (person->source != "local" && (edit.name || edit.role || edit.avatar_url)) {
      return illegal_state("name/role/avatar are adapter-owned for synced staff");
    }
    // The trimmed texts replace those in the edit, so the check of grants and the update below see
    // the same role.
    if (edit.name) edit.name = TRY(required_name(*edit.name));
    if (edit.role) edit.role = TRY(required_text(*edit.role, "role"));
    TRY(check_change_of_grants(db, staff_id, *person, edit, actor_id));

    // An absent field arrives as NULL, and COALESCE keeps the column. The picture needs a third
    // case: NULL keeps it, an empty text becomes NULL and removes it, and other text replaces it.
    TRY(db.run(R"(
        UPDATE staff SET name = COALESCE(?2, name), role = COALESCE(?3, role), active = COALESCE(?4, active),
                         avatar_url = IIF(?5 IS NULL, avatar_url, NULLIF(?5, ''))
         WHERE id = ?1)",
               staff_id, edit.name, edit.role, edit.active, edit.avatar_url));
    return staff_updated(1);
  }));
  return {};
}

// The counts add up to one event: two people updated and one dropped give a count of 3. A roster
// that changes nothing gives no event.
Result<Events> apply_synced_staff(Engine& engine, const std::vector<StaffUpsert>& roster) {
  return engine.change(system_actor, [&](db::Connection& db) -> Result<Drafts> {
    i64 changed = 0;
    for (const auto& member : roster) changed += TRY(upsert_synced_member(db, member));
    changed += TRY(deactivate_unlisted(db, roster));
    return staff_updated(changed);
  });
}

// Afterwards no row has the source "sync", so deactivate_unlisted no longer touches these people.
// A second call answers 0 and tells nothing.
Result<i64> adopt_synced_staff_rows(Engine& engine) {
  i64 adopted = 0;
  TRY(engine.change(system_actor, [&](db::Connection& db) -> Result<Drafts> {
    adopted = TRY(db.run_counting("UPDATE staff SET source = 'local' WHERE source = 'sync'"));
    return staff_updated(adopted);
  }));
  return adopted;
}

Drafts staff_updated(i64 count) {
  if (count == 0) return {};
  return drafts(no_order, StaffUpdatedPayload{.count = count});
}

Failure staff_not_found(std::string_view staff_id) {
  return not_found("staff {} not found", staff_id);
}

}  // namespace tessaron::engine
