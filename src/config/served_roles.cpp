/*
 * Turns what a pull says about roles into settings entries. The state is two settings: the role
 * map, whose managed mark tells whose it is, and a copy of the venue's own map from before. A
 * served map is built from the served roles first and the remaining roles of active staff second,
 * and the venue's own map is copied aside when it is replaced. Silence, adopting and restoring all
 * end in `hand_back`, which writes the role map and empties the copy in one set of entries.
 */
#include "config/served_roles.h"

#include <algorithm>
#include <set>

#include "base/log.h"
#include "base/text.h"
#include "config/permissions.h"
#include "config/role_map.h"
#include "config/venue_settings.h"
#include "json/json.h"

namespace tessaron::config {
namespace {

using Notes = std::vector<std::string>;

/// Makes `map_text` the venue's own map and forgets the copy.
SettingEntries hand_back(std::string map_text) {
  // The copy is the venue's own map byte for byte; empty means that there is none.
  return {text_entry(settings::role_map, std::move(map_text)), text_entry(settings::preserved_role_map, "")};
}

/// The word that the venue itself chose for a role, which outlives a pull.
std::optional<std::string> venue_label(const PermissionsDoc& stored, std::string_view role) {
  const auto entry = stored.roles.find(role);
  // The locked list holds role ids. A role on it in a managed map has its label from the back
  // office, so that label is not the venue's to keep.
  const bool served = stored.managed && std::ranges::count(stored.locked_labels, role) > 0;
  if (entry == stored.roles.end() || served) return std::nullopt;
  return entry->second.detail().label;
}

/// The stored value of a served role that came with a list: the permissions its ids stand for, in id order,
/// and its label. An id that this release does not know is skipped with a note.
json::Value served_role_value(std::string_view id, const std::vector<std::string>& permissions,
                              const std::optional<std::string>& label, Notes& notes) {
  return role_map_entry({.grants = expand_role_grants(id, permissions, notes).list(), .label = label});
}

/// A served role's value in the stored map: its list, else its bundle, as this release can store it.
json::Value served_value(const std::string& id, const ServedRole& served,
                         const std::optional<std::string>& label, Notes& notes) {
  if (served.permissions) {
    if (served.bundle) {
      notes.push_back(fmt::format(
          "permissions: role {} came with both a bundle ({}) and a list; the list wins", id, *served.bundle));
    }
    return served_role_value(id, *served.permissions, label, notes);
  }
  // The standard bundle stands in when the role names no bundle or an unknown one; either case
  // leaves a note.
  std::string bundle_name(standard_bundle);
  if (!served.bundle) {
    notes.push_back(fmt::format("permissions: role {} came with neither a bundle nor a list; {} applied", id,
                                standard_bundle));
  } else if (const auto grants = bundle(*served.bundle)) {
    // Stores the name that `bundle_holding` finds for the grants, which need not be the served
    // word. The result is dereferenced unchecked, so the grants of every bundle that `bundle`
    // knows must lead back to a name.
    bundle_name = *bundle_holding(*grants);
  } else {
    notes.push_back(fmt::format("permissions: role {} names unknown bundle {}; {} applied", id,
                                *served.bundle, standard_bundle));
  }
  return role_map_entry({.bundle = std::move(bundle_name), .label = label});
}

// What the two building steps fill in together. `locked_labels` holds the ids of the roles whose
// label was served, not the labels.
struct MapUnderWay {
  json::Object roles;
  std::vector<std::string> locked_labels;
  ServedOutcome outcome;
};

Result<MapUnderWay> take_served_roles(const std::vector<ServedRole>& served, const PermissionsDoc& stored) {
  MapUnderWay map;
  std::set<std::string> labels_seen;
  for (const auto& role : served) {
    // Ids are compared trimmed, so "bar" and " bar " clash. Returning here drops the whole map
    // under way, so no entries come of it.
    const std::string id = trim(role.role);
    if (id.empty() || map.roles.contains(id)) {
      return invariant("the backoffice served two roles with the id \"{}\" — the map was not applied", id);
    }
    const auto label = non_blank(role.label);
    // Labels are compared in lower case: "Chef" and "chef" on two roles refuse the map.
    if (label && !labels_seen.insert(to_lower(*label)).second) {
      return invariant("the backoffice served two roles reading \"{}\" — the map was not applied", *label);
    }
    // Only a served label locks its role. A label kept from the venue stays off the list, which is
    // how `venue_label` still knows it as the venue's at the next pull.
    if (label) map.locked_labels.push_back(id);

    map.roles[id] = served_value(id, role, label ? label : venue_label(stored, id), map.outcome.notes);
  }
  return map;
}

/// Roles that staff carry and the back office does not name fall to the standard bundle, but keep their word.
Result<> add_unserved_roles(db::Connection& db, const PermissionsDoc& stored, MapUnderWay& map) {
  auto carried = TRY(db.all<UnservedRole>(
      "SELECT role, COUNT(*) AS count FROM staff WHERE active = 1 GROUP BY role ORDER BY role"));
  std::vector<std::string> ids;
  u32 colleagues = 0;
  for (auto& role : carried) {
    // Relies on the served roles being in the map already; run before them, this step would count
    // every carried role as unserved.
    if (map.roles.contains(role.role)) continue;
    role.label = venue_label(stored, role.role);
    // Only a role with a label needs an entry, to hold that label. The others fall to the
    // document's default, which `resolve_served_role_map` sets to the same standard bundle.
    if (role.label) {
      map.roles[role.role] = role_map_entry({.bundle = std::string(standard_bundle), .label = role.label});
    }
    ids.push_back(role.role);
    colleagues += role.count;
    map.outcome.unserved.push_back(role);
  }
  if (ids.empty()) return {};
  // One note covers all of them: roles carried by 3 and 2 active people are reported as 5
  // colleagues.
  map.outcome.notes.push_back(fmt::format(
      "permissions: {} colleague(s) hold roles the backoffice does not serve ({}); they hold {} until it names them",
      colleagues, join(ids, ", "), standard_bundle));
  return {};
}

Result<ServedRoleMap> resolve_silence(db::Connection& db) {
  // Without a managed map there is nothing to hand back, and the empty entries leave the settings
  // alone.
  if (!TRY(roles_ownership(db)).managed) return ServedRoleMap();
  // When no copy was kept, the role map is written as empty text.
  return ServedRoleMap{
      .entries = hand_back(TRY(stored_text(db, settings::preserved_role_map)).value_or("")),
      .outcome = {
          .notes = {"permissions: the backoffice stopped serving a role map; the venue's own is back"}}};
}

}  // namespace

Result<ServedRoleMap> resolve_served_role_map(db::Connection& db,
                                              const std::optional<std::vector<ServedRole>>& served) {
  if (!served) return resolve_silence(db);

  const auto stored = TRY(read_role_map(db));
  // A venue without a stored map counts as an empty one, which has no labels to carry over.
  const PermissionsDoc previous = stored.value_or(PermissionsDoc());
  MapUnderWay map = TRY(take_served_roles(*served, previous));
  TRY(add_unserved_roles(db, previous, map));

  SettingEntries entries;
  entries.push_back(text_entry(settings::role_map,
                               role_map_text(standard_bundle, std::move(map.roles), map.locked_labels)));
  // Only the venue's own map is copied. At the next pull the stored map is already managed, and
  // copying it then would overwrite the venue's map with a served one.
  if (stored && !stored->managed) {
    entries.push_back(
        text_entry(settings::preserved_role_map, TRY(stored_text(db, settings::role_map)).value_or("")));
  }
  return ServedRoleMap{std::move(entries), std::move(map.outcome)};
}

Result<SettingEntries> adopt_served_role_map(db::Connection& db) {
  if (!TRY(roles_ownership(db)).managed) return SettingEntries();
  auto document = json::parse(TRY(stored_text(db, settings::role_map)).value_or(""));
  if (!document) {
    log::warn("stored permissions document does not parse ({}); adopting nothing", document.error().message);
    return SettingEntries();
  }
  // Roles and labels stay as served; only the marks of being managed go. Once these entries are
  // written the older copy is empty, so `restore_preserved_role_map` finds nothing to put back.
  if (document->object()) {
    document->erase("managed");
    document->erase("lockedLabels");
  }
  return hand_back(document->dump());
}

Result<std::optional<SettingEntries>> restore_preserved_role_map(db::Connection& db) {
  std::string preserved = TRY(stored_text(db, settings::preserved_role_map)).value_or("");
  // Empty text is what `hand_back` leaves in place of a copy, so it counts as none.
  if (preserved.empty()) return std::nullopt;
  return hand_back(std::move(preserved));
}

Result<RolesOwnership> roles_ownership(db::Connection& db) {
  RolesOwnership ownership;
  if (const auto stored = TRY(read_role_map(db)); stored && stored->managed) {
    ownership.managed = true;
    ownership.locked_labels = stored->locked_labels;
  }
  // Counted whether or not the current map is managed, since the copy is a setting of its own.
  if (const auto preserved = TRY(read_role_map(db, settings::preserved_role_map))) {
    ownership.preserved_roles = static_cast<u32>(preserved->roles.size());
  }
  return ownership;
}

}  // namespace tessaron::config
