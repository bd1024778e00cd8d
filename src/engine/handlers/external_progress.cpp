// What becomes of a platform order: its states, its courier, its end, and the removal of its personal data.
#include "engine/external_order/external_basket.h"
#include "engine/external_order/external_lookup.h"
#include "model/order.h"

namespace tessaron::engine {
namespace {

// One day, 1440 minutes.
constexpr i64 max_prep_lead_minutes = 24 * 60;

// Covers only the ends that the platform order's own status shows. An order that was accepted and
// then served keeps the status Accepted, so redact_external_order also looks at the local order.
bool has_ended(const ExternalOrderView& order) {
  return order.status == ExternalOrderStatus::Rejected || order.status == ExternalOrderStatus::Cancelled;
}

/// "not_collected", or "not_collected: nobody came".
std::string end_reason(std::string_view kind, const std::optional<std::string>& detail) {
  return detail ? fmt::format("{}: {}", kind, *detail) : std::string(kind);
}

Result<Drafts> sync_external_status(const Context& context, const Command& command) {
  const auto payload = TRY(decode<ExternalOrderStatusSyncPayload>(command));
  const auto order = TRY(load_external_order(context.db, payload.external_order_id));
  // States are synced only for an accepted order; a pending or ended one is refused before
  // anything is drafted.
  TRY(require_status(order, ExternalOrderStatus::Accepted));

  Drafts events;
  // On reaching ready, the basket's adjustments are drafted ahead of the state itself. If the
  // adjustment fails, TRY returns and the ready state is not recorded either. The picking handlers
  // refuse an order whose last synced state is ready, so packing is over by then.
  if (payload.state == ready_state) events = TRY(adjust_basket_at_ready(context, order));
  events.push_back(draft(order.local_order_id, ExternalOrderStatusSyncedPayload{order.id, payload.state}));
  return events;
}

// Places no condition on the order's status: the courier is recorded for whichever order the id
// finds.
Result<Drafts> assign_external_courier(const Context& context, const Command& command) {
  const auto courier = TRY(decode<ExternalOrderCourierAssignPayload>(command));
  const auto order = TRY(load_external_order(context.db, courier.external_order_id));
  return drafts(order.local_order_id, ExternalOrderCourierAssignedPayload{.external_order_id = order.id,
                                                                          .courier = courier.courier});
}

Result<Drafts> set_external_prep_lead(const Context& context, const Command& command) {
  const auto payload = TRY(decode<ExternalOrderSetPrepLeadPayload>(command));
  // Both ends are included: 1 and 1440 pass, 0 and 1441 are refused. The range needs no database,
  // so it is checked before the order is loaded.
  if (payload.prep_lead_minutes < 1 || payload.prep_lead_minutes > max_prep_lead_minutes) {
    return invariant("prep lead must be 1 to {} minutes", max_prep_lead_minutes);
  }
  const auto order = TRY(load_external_order(context.db, payload.external_order_id));
  // Comes before the status test, so an order that is neither scheduled nor accepted is told that
  // it is not scheduled.
  if (!order.scheduled_for) return illegal_state("only a scheduled order has a prep lead");
  if (order.status != ExternalOrderStatus::Accepted) {
    return illegal_state("external order is {}, not accepted",
                         json::wire_name<ExternalOrderStatus>(order.status));
  }
  return drafts(order.local_order_id, ExternalOrderPrepLeadSetPayload{order.id, payload.prep_lead_minutes});
}

/// Why an order was cancelled and in whose name: the venue's, if the platform is doing as it was asked.
OrderVoidedPayload cause_of_cancellation(const Context& context, const ExternalOrderView& order,
                                         const std::optional<std::string>& reason) {
  // A request from the venue that is still on its way takes precedence, and the platform's own
  // reason is dropped: a request for "no stock" gives "venue_cancelled: no stock" whatever the
  // platform sent. is_on_its_way must be false for an absent request, because the lines below
  // dereference it.
  if (order.status == ExternalOrderStatus::Accepted && is_on_its_way(order.cancel_request)) {
    return {.reason = end_reason("venue_cancelled", order.cancel_request->reason),
            .voided_by_staff_id = order.cancel_request->requested_by,
            .approved_by_staff_id = order.cancel_request->approved_by};
  }
  // Screens and reports know an offer that ran out by this very word.
  return {.reason = reason == "unaccepted" ? *reason : end_reason("platform_cancelled", reason),
          .voided_by_staff_id = context.staff_id};
}

// The platform's word that an order is off. A pending and an accepted order can both be cancelled;
// one already rejected or cancelled cannot, so a repeated notice drafts nothing.
Result<Drafts> cancel_external_order(const Context& context, const Command& command) {
  const auto payload = TRY(decode<ExternalOrderCancelPayload>(command));
  const auto order = TRY(load_external_order(context.db, payload.external_order_id));
  if (has_ended(order))
    return illegal_state("external order is already {}", json::wire_name<ExternalOrderStatus>(order.status));

  // Worked out even when no local order will be voided, because the cancelled event carries the
  // same reason. The two events therefore cannot disagree about the cause.
  const auto voided = cause_of_cancellation(context, order, payload.reason);
  const ExternalOrderCancelledPayload cancelled{
      .external_order_id = order.id, .reason = voided.reason, .local_order_id = order.local_order_id};
  // Only an open local order is voided. One that is already closed, for example, keeps its state,
  // and just the platform order is marked as cancelled.
  if (TRY(local_order_status(context.db, order)) != OrderStatus::Open)
    return drafts(order.local_order_id, cancelled);
  return drafts(order.local_order_id, cancelled, voided);
}

/// A prepaid order is a sale even so. One that was to be paid at the door is not.
Result<Drafts> mark_external_not_collected(const Context& context, const Command& command) {
  const auto payload = TRY(decode<ExternalOrderNotCollectPayload>(command));
  const auto order = TRY(load_external_order(context.db, payload.external_order_id));
  TRY(require_status(order, ExternalOrderStatus::Accepted));
  // Only the ready state itself will do. An order still in preparation is refused, and so is one
  // whose last synced state has moved on from ready.
  if (order.last_synced_state != ready_state)
    return illegal_state("only a READY order can be marked not collected");

  const ExternalOrderNotCollectedPayload marked{.external_order_id = order.id,
                                                .local_order_id = order.local_order_id,
                                                .payment_type = order.handover.payment_type,
                                                .marked_by_staff_id = command.staff_id,
                                                .reason = payload.reason};
  const bool is_open = TRY(local_order_status(context.db, order)) == OrderStatus::Open;
  // The mark is recorded in either case; this decides whether the local order is voided too. That
  // takes both an open order and cash on delivery. A prepaid order stays as it is, and so does a
  // cash order that is no longer open.
  if (!is_open || order.handover.payment_type != cash_on_delivery)
    return drafts(order.local_order_id, marked);
  return drafts(order.local_order_id, marked,
                OrderVoidedPayload{.reason = end_reason("not_collected", payload.reason),
                                   .voided_by_staff_id = command.staff_id});
}

Result<Drafts> redact_external_order(const Context& context, const Command& command) {
  const auto payload = TRY(decode<ExternalOrderRedactPayload>(command));
  const auto order = TRY(load_external_order(context.db, payload.external_order_id));
  const auto local_status = TRY(local_order_status(context.db, order));
  // Either side can show that the order is finished: the platform order was rejected or cancelled,
  // or the local order is closed or voided. An accepted order whose local order is still open
  // fails both tests, and its data stays while it is needed for serving.
  if (!has_ended(order) && local_status != OrderStatus::Closed && local_status != OrderStatus::Voided) {
    return illegal_state("external order has not reached a terminal state");
  }
  // The event names just the two orders and repeats none of the data to be removed.
  return drafts(order.local_order_id, ExternalOrderRedactedPayload{order.id, order.local_order_id});
}

}  // namespace

// Cancelling outright is left to intake, which passes on what the platform decided. The other
// serving sources ask for a cancel through request_external_cancel instead. The prep lead is the
// one setting here that the kitchen actor may also change.
Routes external_progress_routes() {
  constexpr auto serving = from::terminals | from::kitchen_screens | from::intake;
  return {route<ExternalOrderStatusSyncPayload>(sync_external_status, serving),
          route<ExternalOrderCourierAssignPayload>(assign_external_courier, serving),
          route<ExternalOrderSetPrepLeadPayload>(set_external_prep_lead, serving | from::kitchen_actor),
          route<ExternalOrderCancelPayload>(cancel_external_order, from::intake),
          route<ExternalOrderNotCollectPayload>(mark_external_not_collected, serving),
          route<ExternalOrderRedactPayload>(redact_external_order, serving)};
}

}  // namespace tessaron::engine
