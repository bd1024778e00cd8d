/*
 * Turns a refund request into a single draft on the order of the original tender. The tender is
 * loaded early, because the date, the refundable balance, the method and the order all come from
 * it and not from the caller.
 */
#include "model/refund.h"

#include "base/ids.h"
#include "db/fill.h"
#include "engine/core/approvals.h"
#include "engine/core/handler.h"
#include "engine/register/takings.h"

namespace tessaron::engine {
namespace {

/// Gives money back against one of today's payments, whether its order is open or closed.
Result<Drafts> refund_tender(const Context& context, const Command& command) {
  const auto payload = TRY(decode<RefundApplyPayload>(command));
  TRY(require_open_register(context.db));
  if (payload.amount_minor < 1) return invariant("amount must be positive");
  const auto tender = TRY(require_tender(context.db, payload.original_tender_id));
  if (tender.business_date != context.business_date) {
    return illegal_state("refunds are same-business-date only in v1");
  }
  TRY(require_refundable(payload.amount_minor, tender.refundable_minor));
  // Comes after the checks on amount and date, so a refund that cannot happen fails for that
  // reason and not for want of an approval.
  TRY(authorize_or_approve(context, payload.approval, "refunding a tender", Permission::OrderRefund));
  const auto method = TRY(refund_method(tender));

  // Starts from what the request carries; the assignments below set what the caller does not
  // decide.
  auto refund = db::fill<RefundAppliedPayload>(payload);
  refund.refund_id = new_id();
  refund.method = method;
  refund.method_id = tender.method_id;
  refund.refunded_by_staff_id = command.staff_id;
  refund.approved_by_staff_id = approver_of(payload.approval);
  return drafts(tender.order_id, refund);
}

}  // namespace

Routes refund_routes() {
  return {route<RefundApplyPayload>(refund_tender)};
}

}  // namespace tessaron::engine
