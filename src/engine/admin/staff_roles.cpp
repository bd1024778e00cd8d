/*
 * Writes the role map on behalf of the role editor, a pull, or a venue that leaves the back
 * office. In each case the config functions work out the entries inside the change, and
 * store_settings writes them and drafts the event. It is called directly because it refuses no
 * key.
 */
#include "engine/admin/staff_roles.h"

#include "config/permissions.h"
#include "config/served_roles.h"
#include "config/staff_roles.h"
#include "config/venue_settings.h"
#include "engine/admin/settings.h"

namespace tessaron::engine {

Result<Events> set_role_map(Engine& engine, std::string_view actor_id, const std::vector<RoleGrants>& entries,
                            std::string_view default_bundle) {
  return engine.change(actor_id, [&](db::Connection& db) -> Result<Drafts> {
    // Checked inside the change, so the map that is judged is the one that gets replaced.
    TRY(config::check_save(db, actor_id, entries, default_bundle));
    const auto document = TRY(config::build_role_map_document(db, entries, default_bundle));
    return store_settings(db, {config::text_entry(settings::role_map, document)});
  });
}

Result<ServedOutcome> set_served_role_map(Engine& engine,
                                          const std::optional<std::vector<ServedRole>>& served) {
  // Declared outside the change because the outcome is still needed after it. The notes are logged
  // only once the change has succeeded.
  config::ServedRoleMap resolved;
  TRY(engine.change(system_actor, [&](db::Connection& db) -> Result<Drafts> {
    resolved = TRY(config::resolve_served_role_map(db, served));
    return store_settings(db, resolved.entries);
  }));
  for (const auto& note : resolved.outcome.notes) log::warn("{}", note);
  return resolved.outcome;
}

Result<Events> adopt_served_role_map(Engine& engine) {
  return engine.change(system_actor, [](db::Connection& db) -> Result<Drafts> {
    return store_settings(db, TRY(config::adopt_served_role_map(db)));
  });
}

Result<bool> restore_preserved_role_map(Engine& engine) {
  const auto events = TRY(engine.change(system_actor, [](db::Connection& db) -> Result<Drafts> {
    const auto entries = TRY(config::restore_preserved_role_map(db));
    // With no kept copy the list is empty, store_settings drafts nothing, and the function answers
    // false.
    return store_settings(db, entries.value_or(config::SettingEntries{}));
  }));
  // Restoring empties the kept copy, so it always changes something.
  return !events.empty();
}

}  // namespace tessaron::engine
