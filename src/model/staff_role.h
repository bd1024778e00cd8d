/*
 * Describes a role in three settings. The stored map holds a bundle name or a detailed grant for
 * each role, the editor's rows state what a role comes to, and the served rows are what the back
 * office sends. Stored and served permissions are text, while the editor's are Permission values.
 * The remaining records report what applying a served map led to and who may now edit the roles.
 */
#pragma once

#include "json/record.h"
#include "model/permission.h"

/// The roles of staff: as the venue stores them, as its editor shows them and as the back office serves them.
namespace tessaron {

// Precedence here is the reverse of ServedRole's. With both a bundle and grants, the bundle
// decides here and the list is ignored, whereas there the list wins. Copying both fields across
// unchanged would therefore alter what the role may do.
struct RoleGrantDetail {
  RECORD(RoleGrantDetail);
  FIELD(std::optional<std::string>, bundle, "When present, it alone decides.");
  FIELD(std::vector<std::string>, grants, defaulted, "Permission ids: current, retired or unknown.");
  FIELD(std::optional<std::string>, label);
};

/// One role of the stored map. A bare string names a bundle.
struct RoleGrant : std::variant<std::string, RoleGrantDetail> {
  UNTAGGED_UNION(RoleGrant);

  /// Either form, spelled out.
  RoleGrantDetail detail() const {
    // A bare name becomes a detail with just the bundle set: its grants stay empty and its label
    // absent. Callers can then handle both stored forms alike.
    if (const auto* bundle = std::get_if<std::string>(this)) return {.bundle = *bundle};
    // With the string ruled out, the detail is the one alternative left, so this get finds it.
    return std::get<RoleGrantDetail>(*this);
  }
};

struct PermissionsDoc {
  RECORD(PermissionsDoc, defaulted, "The venue's role map.");
  FIELD(std::optional<std::string>, default_bundle, wire_key("default"), "For every role not named.");
  FIELD(json::Map<RoleGrant>, roles);
  FIELD(bool, managed, "The back office served this map.");
  FIELD(std::vector<std::string>, locked_labels, "The roles whose label the back office serves.");
};

struct RoleGrants {
  RECORD(RoleGrants, "One role as the role editor states it.");
  FIELD(std::string, role, "The stable id that staff records carry; never shown to people.");
  FIELD(std::optional<std::string>, bundle, "A shipped bundle, which a release may widen; null for a list.");
  // For a role with a bundle, this is the bundle written out as of now. Storing it back as a list
  // would pin the role to these permissions, and it would no longer follow the bundle when a
  // release widens it.
  FIELD(std::vector<Permission>, grants, "The explicit list, or what the bundle comes to today.");
  FIELD(std::optional<std::string>, label, "The venue's own word for the role, once it has chosen one.");
};

struct BundleGrants {
  RECORD(BundleGrants, "One shipped bundle and what it holds in this release.");
  FIELD(std::string, bundle, "The written name, never an alias.");
  FIELD(std::vector<Permission>, grants);
};

struct ServedRole {
  RECORD(ServedRole, "One role as the back office serves it: a bundle or a list. Given both, the list wins.");
  FIELD(std::string, role);
  FIELD(std::optional<std::string>, label);
  FIELD(std::optional<std::string>, bundle);
  FIELD(std::optional<std::vector<std::string>>, permissions, "As text, so that an unknown id still reads.");
};

struct UnservedRole {
  RECORD(UnservedRole, "A role that someone active carries and the served map does not name.");
  FIELD(std::string, role);
  FIELD(std::optional<std::string>, label, "The venue's word for the role, when it has one.");
  FIELD(u32, count, "The active colleagues who carry it.");
};

struct ServedOutcome {
  RECORD(ServedOutcome, "What applying a served role map has to tell.");
  FIELD(std::vector<std::string>, notes, "Lines worth logging.");
  FIELD(std::vector<UnservedRole>, unserved, "The roles that fall back to the standard bundle.");
};

struct RolesOwnership {
  RECORD(RolesOwnership, "Who owns the role map now.");
  FIELD(bool, managed, "The back office does: only labels that are not locked can be edited.");
  FIELD(std::vector<std::string>, locked_labels, "The roles whose label the back office serves.");
  FIELD(std::optional<u32>, preserved_roles,
        "How many roles the venue's superseded map names, if it was kept.");
};

}  // namespace tessaron
