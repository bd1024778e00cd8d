/*
 * Lists the roles in use, judges a proposed role map and builds the text to store for it. A save
 * needs check_save before build_role_map_document, since the builder repeats none of the checks.
 * Proposed entries are resolved to permission sets once, and the escalation and lockout checks
 * both ask that result, so a role left out of the map is judged by the proposed default. State is
 * read from the database at each call; nothing is kept between calls.
 */
#include "config/staff_roles.h"

#include <algorithm>
#include <set>

#include "base/text.h"
#include "config/permissions.h"
#include "config/role_map.h"

namespace tessaron::config {
namespace {

using Roles = std::vector<RoleGrants>;

/// The stored map, or an empty one.
Result<PermissionsDoc> stored_map(db::Connection& db) {
  return TRY(read_role_map(db)).value_or(PermissionsDoc());
}

Result<std::vector<std::string>> carried_roles(db::Connection& db) {
  return db.all<std::string>("SELECT DISTINCT role FROM staff WHERE active = 1");
}

// The pointer lives as long as roles does.
const RoleGrants* find_role(const Roles& roles, std::string_view id) {
  const auto found = std::ranges::find(roles, id, &RoleGrants::role);
  return found == roles.end() ? nullptr : &*found;
}

/// While the back office manages the map, a save may change only the labels that it does not serve.
Result<> check_managed_map_stands(db::Connection& db, const Roles& entries, std::string_view default_bundle) {
  const PermissionsDoc map = TRY(stored_map(db));
  if (!map.managed) return {};

  const Roles listed = TRY(list_roles(db));
  const auto stands = [&](const RoleGrants& entry) {
    const RoleGrants* stored = find_role(listed, entry.role);
    if (!stored || stored->bundle != entry.bundle) return false;
    // Compared as sets, so the order of a list of grants makes no difference.
    if (PermissionSet::of(stored->grants) != PermissionSet::of(entry.grants)) return false;
    const bool locked = std::ranges::count(map.locked_labels, entry.role) > 0;
    return !locked || non_blank(stored->label) == non_blank(entry.label);
  };
  // Equal counts prove equal roles only when the ids are distinct: with A and B stored, a save of
  // A and A passes here, and check_ids refuses it next.
  if (entries.size() == listed.size() && default_bundle == TRY(stored_default_bundle(db)) &&
      std::ranges::all_of(entries, stands)) {
    return {};
  }
  return illegal_state("the role map is managed by the backoffice — change it there");
}

Result<> check_ids(const Roles& entries) {
  std::set<std::string_view> seen;
  for (const auto& entry : entries) {
    if (is_blank(entry.role)) return invariant("a role needs a name");
    // Ids are compared exactly, so "cook " would become a second role beside "cook".
    if (trim(entry.role) != entry.role)
      return invariant("the role name \"{}\" has spaces around it", entry.role);
    if (!seen.insert(entry.role).second) {
      return invariant("there are two roles with the id \"{}\" — ids have to be distinct", entry.role);
    }
  }
  return {};
}

Result<> check_labels(const Roles& entries) {
  std::set<std::string> seen;
  for (const auto& entry : entries) {
    // Roles without a label are skipped, so several may have none; "Cook" and "cook" collide.
    const auto label = non_blank(entry.label);
    if (label && !seen.insert(to_lower(*label)).second) {
      return invariant("there are two roles called \"{}\" — two roles cannot read the same", *label);
    }
  }
  return {};
}

Result<PermissionSet> shipped_bundle(std::string_view name) {
  if (const auto grants = bundle(name)) return with_implied_reads(*grants);
  return invariant("\"{}\" is not a set of permissions this version ships", name);
}

/// What each role would hold once a map is saved.
struct ProposedGrants {
  json::Map<PermissionSet> named;
  PermissionSet unnamed;

  PermissionSet of(std::string_view role) const {
    const auto found = named.find(role);
    return found == named.end() ? unnamed : found->second;
  }
};

Result<ProposedGrants> resolve_proposal(const Roles& entries, std::string_view default_bundle) {
  ProposedGrants proposed;
  for (const auto& entry : entries) {
    // A named bundle wins over the entry's own list of grants.
    proposed.named[entry.role] = entry.bundle ? TRY(shipped_bundle(*entry.bundle))
                                              : with_implied_reads(PermissionSet::of(entry.grants));
  }
  proposed.unnamed = TRY(shipped_bundle(default_bundle));
  return proposed;
}

/// `granting` completes the sentence "you cannot …".
Result<> check_holds_all(PermissionSet held, PermissionSet gained, std::string_view granting) {
  // Only what is new counts: held {a, b} and gained {b, c} lack c. The refusal names the first one
  // lacking.
  const auto lacking = gained.without(held).list();
  if (lacking.empty()) return {};
  const std::string permission = permission_id(lacking.front());
  return with_permission(forbidden("you cannot {} {} — you do not hold it yourself", granting, permission),
                         permission);
}

// Compares each role before and after the save and passes on only the difference, so an actor may
// leave in place, or take away, a permission they do not hold.
Result<> check_nothing_escalates(db::Connection& db, std::string_view actor_id,
                                 const ProposedGrants& proposed) {
  const PermissionSet old_default = TRY(shipped_bundle(TRY(stored_default_bundle(db))));
  const PermissionSet held = TRY(staff_grants(db, actor_id));
  // Checked even when no role falls to the default today, because a role that appears later would
  // receive it.
  TRY(check_holds_all(held, proposed.unnamed.without(old_default), "hand every unnamed role"));

  // A role that the save leaves out falls to the default, which may be wider than what it holds now.
  std::set<std::string> roles;
  for (const auto& [role, grants] : proposed.named) roles.insert(role);
  for (const auto& listed : TRY(list_roles(db))) roles.insert(listed.role);
  for (const auto& role : roles) {
    TRY(check_holds_all(held, proposed.of(role).without(TRY(role_grants(db, role))), "give " + role));
  }
  return {};
}

}  // namespace

Result<Roles> list_roles(db::Connection& db) {
  json::Map<std::optional<std::string>> labels;
  // Roles from the staff go in first without a label; the map's labels then overwrite theirs.
  for (const auto& role : TRY(carried_roles(db))) labels[role] = std::nullopt;
  const PermissionsDoc map = TRY(stored_map(db));
  for (const auto& [role, entry] : map.roles) labels[role] = entry.detail().label;

  Roles roles;
  for (const auto& [role, label] : labels) {
    const PermissionSet grants = TRY(role_grants(db, role));
    // The bundle is worked out from the effective grants, not copied from the map.
    roles.push_back(
        {.role = role, .bundle = bundle_holding(grants), .grants = grants.list(), .label = label});
  }
  return roles;
}

Result<std::string> stored_default_bundle(db::Connection& db) {
  const auto name = TRY(stored_map(db)).default_bundle;
  // A stored name that is no shipped bundle falls back to the standard one.
  return name && bundle(*name) ? *name : std::string(standard_bundle);
}

Result<> check_save(db::Connection& db, std::string_view actor_id, const Roles& entries,
                    std::string_view default_bundle) {
  TRY(require_permission(db, actor_id, Permission::RolesWrite));
  TRY(check_managed_map_stands(db, entries, default_bundle));
  TRY(check_ids(entries));
  TRY(check_labels(entries));
  const ProposedGrants proposed = TRY(resolve_proposal(entries, default_bundle));
  TRY(check_nothing_escalates(db, actor_id, proposed));
  // A management role in the map does not count unless someone active carries it.
  for (const auto& role : TRY(carried_roles(db))) {
    if (holds_management(proposed.of(role))) return {};
  }
  return nobody_keeps_management();
}

Result<std::string> build_role_map_document(db::Connection& db, const Roles& entries,
                                            std::string_view default_bundle) {
  json::Object roles;
  // Copied, because the label is normalised: a blank one becomes none.
  for (RoleGrants entry : entries) {
    entry.label = non_blank(entry.label);
    roles[entry.role] = role_map_entry(entry);
  }
  const PermissionsDoc map = TRY(stored_map(db));
  // Passing the locked labels carries the managed state over; an unmanaged map passes none.
  return role_map_text(default_bundle, std::move(roles),
                       map.managed ? std::optional(map.locked_labels) : std::nullopt);
}

Result<> check_actor_can_grant(db::Connection& db, std::string_view actor_id, std::string_view whom,
                               PermissionSet before, PermissionSet after) {
  return check_holds_all(TRY(staff_grants(db, actor_id)), after.without(before),
                         fmt::format("give {}", whom));
}

bool holds_management(PermissionSet grants) {
  return grants.contains(Permission::RolesWrite) && grants.contains(Permission::StaffWrite);
}

// Judges the stored map, so a change to the map itself needs check_save instead. With nobody else
// active the answer is false.
Result<bool> others_keep_management(db::Connection& db, std::string_view staff_id) {
  const auto roles =
      TRY(db.all<std::string>("SELECT role FROM staff WHERE active = 1 AND id != ?1", staff_id));
  for (const auto& role : roles) {
    if (holds_management(TRY(role_grants(db, role)))) return true;
  }
  return false;
}

Failure nobody_keeps_management() {
  return invariant(
      "this would leave nobody who can manage permissions or staff — at least one active colleague has to keep both");
}

}  // namespace tessaron::config
