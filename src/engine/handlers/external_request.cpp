// What the venue asks of the platform about an order it has accepted: to send the courier, or to cancel.
#include "base/text.h"
#include "config/permissions.h"
#include "engine/core/approvals.h"
#include "engine/external_order/external_lookup.h"

namespace tessaron::engine {
namespace {

// Records only the wish to notify the platform. The request then stays open until
// settle_external_ready_soon takes in a sent or failed outcome for it.
Result<Drafts> request_external_ready_soon(const Context& context, const Command& command) {
  const auto payload = TRY(decode<ExternalReadySoonPayload>(command));
  // The permission is tested before the order is loaded, so a caller without it gets the same
  // answer whether or not the order exists.
  if (!TRY(config::staff_has_permission(context.db, command.staff_id, Permission::OrderWrite))) {
    return forbidden("almost ready needs the kitchen or order-write permission");
  }
  const auto order = TRY(load_order_of_request(context.db, payload.external_order_id));
  if (order.status != ExternalOrderStatus::Accepted)
    return illegal_state("only an accepted order can be almost ready");
  // A notice that was sent is final. After this, only one still on its way blocks a new request,
  // so a request in neither state can be followed by another.
  if (order.ready_soon && order.ready_soon->sent_at)
    return illegal_state("the platform has already been told");
  if (is_on_its_way(order.ready_soon)) return illegal_state("almost ready is already on its way");

  // The command's own id doubles as the request id. The outcome must bring it back, which ties
  // each outcome to one request.
  const ExternalReadySoon request{
      .request_id = command.command_id, .requested_by = command.staff_id, .device_id = command.device_id};
  return drafts(order.local_order_id, ExternalReadySoonRequestedPayload{order.id, request});
}

/// A notice that failed may still get through on a later attempt.
template <class Outcome>
Result<Drafts> settle_external_ready_soon(const Context& context, const Command& command) {
  TRY(require_intake_service(command));
  const Outcome outcome = TRY(decode<Outcome>(command));
  const ExternalOrderView order = TRY(load_order_of_request(context.db, outcome.external_order_id));
  const auto& request = order.ready_soon;
  // The absent request must be tested first, since the other two conditions dereference it.
  // Comparing ids turns away a late outcome: if request B has taken the place of A, an answer for
  // A no longer settles anything. A request with a sent time is already settled.
  if (!request || request->request_id != outcome.request_id || request->sent_at) {
    return illegal_state("that almost ready request is no longer open");
  }
  // The decoded outcome is itself the event, so this one template serves both the sent and the
  // failed case.
  return drafts(order.local_order_id, outcome);
}

Result<> require_cancellable(const ExternalOrderView& order) {
  if (order.status != ExternalOrderStatus::Accepted) {
    return illegal_state("only an accepted order can be cancelled — a new one is rejected");
  }
  // A handover changes the synced state but leaves the status at Accepted, so the test above would
  // still let such an order through.
  if (is_handed_over(order.last_synced_state)) {
    return illegal_state("this order has been handed over and can no longer be cancelled");
  }
  if (is_on_its_way(order.cancel_request))
    return illegal_state("a cancel is already on its way to the platform");
  return {};
}

Result<Drafts> request_external_cancel(const Context& context, const Command& command) {
  const auto payload = TRY(decode<ExternalCancelRequestPayload>(command));
  if (is_blank(payload.reason)) return invariant("a cancel needs a reason");
  // Kitchen and intake devices are turned away here although the route admits both sources. This
  // comes before the approval is looked at, so an approval in the payload does not help them.
  if (const auto actor = device_actor(command.staff_id);
      actor == DeviceActor::Kitchen || actor == DeviceActor::Intake) {
    return forbidden("cancelling a platform order is a manager's act");
  }
  const auto order = TRY(load_order_of_request(context.db, payload.external_order_id));
  TRY(require_cancellable(order));
  // Asked only once the order is known to be cancellable, so an approval is not weighed for a
  // request that would be refused anyway.
  TRY(authorize_or_approve(context, payload.approval, "cancelling a platform order", Permission::OrderVoid));

  // cause_of_cancellation reads this back when the platform confirms: the reason and both staff
  // ids end up in the void of the local order. Dropping one of them here would lose who asked or
  // who approved.
  const ExternalCancelRequest request{.request_id = command.command_id,
                                      .reason = trim(payload.reason),
                                      .requested_by = command.staff_id,
                                      .approved_by = approver_of(payload.approval),
                                      .device_id = command.device_id};
  return drafts(order.local_order_id, ExternalCancelRequestedPayload{order.id, request});
}

Result<Drafts> fail_external_cancel(const Context& context, const Command& command) {
  TRY(require_intake_service(command));
  // The explanation's bound is the failure's own rule, and says so.
  const auto failure = TRY(decode<ExternalCancelFailedPayload>(command, {.left_to_handler = "error"}));
  // The member pointer tells the shared helper which of the order's requests the failure is about.
  // The second message belongs to the explanation, whose bound was left out of decoding above so
  // that it can be reported here.
  const auto order = TRY(require_failed_request(
      context.db, failure, &ExternalOrderView::cancel_request, ExternalOrderStatus::Accepted,
      {.no_longer_open = "that cancel request is no longer open",
       .unexplained = "a cancel failure needs a bounded explanation"}));
  // Passes the payload on as it was received, under the type that the decoded failure names.
  return Drafts{draft(order.local_order_id, failure.type, command.payload)};
}

}  // namespace

// The route is only the first gate. The two almost ready outcomes are open to all serving sources
// here, but their handler goes on to demand the intake service.
Routes external_request_routes() {
  constexpr auto serving = from::terminals | from::kitchen_screens | from::intake;
  return {
      route<ExternalReadySoonPayload>(request_external_ready_soon, serving | from::kitchen_actor),
      route<ExternalReadySoonSentPayload>(settle_external_ready_soon<ExternalReadySoonSentPayload>, serving),
      route<ExternalReadySoonFailedPayload>(settle_external_ready_soon<ExternalReadySoonFailedPayload>,
                                            serving),
      route<ExternalCancelRequestPayload>(request_external_cancel, serving),
      route<ExternalCancelFailedPayload>(fail_external_cancel, from::intake)};
}

}  // namespace tessaron::engine
