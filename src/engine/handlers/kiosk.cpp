// The counter's switch for all kiosks, and the kiosks' record of their own maintenance.
#include "base/text.h"
#include "engine/core/approvals.h"
#include "model/kiosk_maintenance.h"
#include "queries/kiosk_pause.h"

namespace tessaron::engine {
namespace {

// The permission is asked for first, so a caller without it learns nothing about whether the
// kiosks are paused.
Result<Drafts> pause_kiosks(const Context& context, const Command& command) {
  TRY(require_permission(context, Permission::OrderWrite));
  const auto payload = TRY(decode<KioskPausePayload>(command, {.said_as_unreadable = true}));
  // A second pause is refused here rather than recorded, and resume_kiosks makes the mirrored
  // check.
  if (TRY(queries::kiosks_are_paused(context.db))) return illegal_state("the kiosks are already paused");
  return drafts(no_order,
                KioskPausedPayload{.reason = non_blank(payload.reason), .by_staff_id = command.staff_id});
}

Result<Drafts> resume_kiosks(const Context& context, const Command& command) {
  TRY(require_permission(context, Permission::OrderWrite));
  if (!TRY(queries::kiosks_are_paused(context.db))) return illegal_state("the kiosks are not paused");
  return drafts(no_order, KioskResumedPayload{.by_staff_id = command.staff_id});
}

// The actor takes the place of a permission here, and it is checked before the payload is decoded.
Result<Drafts> record_kiosk_maintenance(const Context&, const Command& command) {
  if (!is_actor(command.staff_id, DeviceActor::Kiosk))
    return forbidden("only a kiosk records its own maintenance");
  const auto payload = TRY(decode<KioskMaintenancePayload>(command));
  const auto action = json::from_wire_name<KioskMaintenanceAction>(payload.action);
  if (!action) return invariant("{} is not a maintenance action", payload.action);
  // The parsed time is only a test. The record keeps the text as the kiosk sent it.
  if (!parse_timestamp(payload.occurred_at)) return invariant("occurredAt must be an RFC 3339 time");
  return drafts(no_order,
                KioskMaintenanceRecordedPayload{
                    .action = *action, .occurred_at = payload.occurred_at, .device_id = command.device_id});
}

}  // namespace

// Maintenance is routed from terminals as well, but the handler's own check on the actor still
// turns away whoever is not a kiosk.
Routes kiosk_routes() {
  return {route<KioskPausePayload>(pause_kiosks), route<KioskResumePayload>(resume_kiosks),
          route<KioskMaintenancePayload>(record_kiosk_maintenance, from::terminals | from::kiosks)};
}

}  // namespace tessaron::engine
