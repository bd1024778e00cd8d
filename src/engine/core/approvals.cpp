/*
 * Decides whether an act may go ahead on the actor's own permission or needs a second person's
 * PIN. The other checks lead into check_approval, which tests the approver step by step and tries
 * the PIN last. A refusal that another person could resolve carries the permission's id.
 */
#include "engine/core/approvals.h"

#include "base/text.h"
#include "config/permissions.h"
#include "config/pins.h"

namespace tessaron::engine {
namespace {

/// Names the permission, so that the screen can offer the people who hold it.
Failure needs_approver(Permission permission, std::string message) {
  return with_permission(approval_required(std::move(message)), permission_id(permission));
}

}  // namespace

Result<> require_permission(const Context& context, Permission permission) {
  return config::require_permission(context.db, context.staff_id, permission);
}

Result<> check_approval(const Context& context, const std::optional<Approval>& approval,
                        std::string_view doing, Permission permission) {
  if (!approval) return needs_approver(permission, fmt::format("{} requires approval", doing));

  auto& db = context.db;
  const auto& approver = approval->staff_id;
  // A locked-out approver is refused before anything else is looked at, even with the right PIN.
  TRY(config::pin_lockout(db, approver, context.now));

  const auto active = TRY(db.maybe<bool>("SELECT active FROM staff WHERE id = ?1", approver));
  if (!active) return approval_required("approver not found");
  if (!*active) return approval_required("approver is inactive");
  if (!TRY(config::staff_has_permission(db, approver, permission))) {
    return needs_approver(permission, "approver may not approve this");
  }
  // Holding the permission does not let actors approve their own act. This precedes the PIN, so
  // the refusal costs no attempt.
  if (approver == context.staff_id) return needs_approver(permission, "an approval needs a second person");

  const auto pin_hash = TRY(config::stored_pin_hash(db, approver));
  if (!pin_hash) return approval_required("approver has no PIN set");
  // The only step that tries the PIN, so refusals above it do not count against the approver.
  if (!TRY(config::try_pin(db, approver, *pin_hash, approval->pin_proof, context.now))) {
    return approval_required("approver's PIN invalid");
  }
  return {};
}

Result<> authorize_or_approve(const Context& context, const std::optional<Approval>& approval,
                              std::string_view doing, Permission permission) {
  // Only a request without an approval can pass on the actor's permission. If that is lacking too,
  // check_approval refuses and names the permission.
  if (!approval && TRY(config::staff_has_permission(context.db, context.staff_id, permission))) return {};
  return check_approval(context, approval, doing, permission);
}

Result<std::optional<std::string>> approval_over_threshold(const Context& context,
                                                           const config::Integer<>& threshold,
                                                           i64 amount_minor,
                                                           const std::optional<Approval>& approval,
                                                           std::string_view doing, Permission permission) {
  const auto threshold_minor = TRY(config::read(context.db, threshold));
  // The threshold itself already needs approval: with 5000 set, 5000 does and 4999 does not. An
  // unset threshold asks for none.
  if (approval || (threshold_minor && amount_minor >= *threshold_minor)) {
    TRY(check_approval(context, approval, doing, permission));
  }
  // Names the approver even when the amount was below the threshold, as that approval was checked
  // as well.
  return approver_of(approval);
}

Result<bool> fired_voids_need_approval(db::Connection& db) {
  return config::read(db, settings::void_fired_always);
}

// Checks nothing itself, so it belongs after a check that has passed.
std::optional<std::string> approver_of(const std::optional<Approval>& approval) {
  if (!approval) return std::nullopt;
  return approval->staff_id;
}

}  // namespace tessaron::engine
