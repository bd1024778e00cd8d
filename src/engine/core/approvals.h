#pragma once

#include "config/venue_settings.h"
#include "engine/core/handler.h"
#include "model/permission.h"

/// May the actor do this, or has a second person agreed to it?
///
/// `doing` names the act for the refusal: "voiding this item". An approval that is supplied is always
/// checked, needed or not, and a wrong PIN in it counts against the approver.
namespace tessaron::engine {

/// Refuses with FORBIDDEN unless the actor holds the permission.
Result<> require_permission(const Context& context, Permission permission);

/// Needs a second person who holds the permission, whatever the actor holds.
Result<> check_approval(const Context& context, const std::optional<Approval>& approval,
                        std::string_view doing, Permission permission);

/// Needs the permission, from the actor or else from a second person.
Result<> authorize_or_approve(const Context& context, const std::optional<Approval>& approval,
                              std::string_view doing, Permission permission);

/// Needs a second person from the amount in the `threshold` setting upwards. Answers who approved.
Result<std::optional<std::string>> approval_over_threshold(const Context& context,
                                                           const config::Integer<>& threshold,
                                                           i64 amount_minor,
                                                           const std::optional<Approval>& approval,
                                                           std::string_view doing, Permission permission);

/// Whether every void of what the kitchen has seen needs a second person, whatever it is worth. Any text of
/// `approvals.voidFiredAlways` but "false" says so.
Result<bool> fired_voids_need_approval(db::Connection& db);

/// Who gave an approval that has passed, for the event to record.
std::optional<std::string> approver_of(const std::optional<Approval>& approval);

}  // namespace tessaron::engine
