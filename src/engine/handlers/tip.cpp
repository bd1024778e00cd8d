#include "model/tip.h"

#include "base/text.h"
#include "engine/core/approvals.h"
#include "engine/core/handler.h"
#include "engine/core/limits.h"
#include "engine/register/takings.h"

namespace tessaron::engine {
namespace {

Result<Drafts> add_tip(const Context& context, const Command& command) {
  TRY(require_permission(context, Permission::OrderWrite));
  const auto payload = TRY(decode<TenderAddTipPayload>(command));
  TRY(require_open_register(context.db));
  if (payload.amount_minor < 1) return invariant("amount must be positive");
  TRY(require_plausible_amount("tip", payload.amount_minor));
  const auto tender = TRY(require_tender(context.db, payload.tender_id));
  if (tender.business_date != context.business_date) {
    return illegal_state("tips can only be added same business date");
  }
  TRY(require_plausible_amount("tip", tender.tip_minor + payload.amount_minor));
  return drafts(tender.order_id, TenderTipAddedPayload{.tender_id = payload.tender_id,
                                                       .amount_minor = payload.amount_minor,
                                                       .added_by_staff_id = command.staff_id});
}

/// Anyone may raise a tip. Lowering one gives money back, and is guarded like a refund.
Result<Drafts> set_tip(const Context& context, const Command& command) {
  TRY(require_permission(context, Permission::OrderWrite));
  const auto payload = TRY(decode<TenderSetTipPayload>(command));
  TRY(require_open_register(context.db));
  if (payload.amount_minor < 0) return invariant("tip must be non-negative");
  TRY(require_plausible_amount("tip", payload.amount_minor));
  const auto tender = TRY(require_tender(context.db, payload.tender_id));
  if (tender.business_date != context.business_date) {
    return illegal_state("tips can only be changed same business date");
  }
  if (payload.amount_minor == tender.tip_minor) return invariant("tip is already that amount");

  TenderTipSetPayload set{.tender_id = payload.tender_id,
                          .amount_minor = payload.amount_minor,
                          .previous_minor = tender.tip_minor,
                          .reason = non_blank(payload.reason),
                          .set_by_staff_id = command.staff_id};
  if (payload.amount_minor < tender.tip_minor) {
    if (!set.reason) return invariant("lowering a tip needs a reason");
    TRY(authorize_or_approve(context, payload.approval, "lowering a tip", Permission::OrderRefund));
    set.approved_by_staff_id = approver_of(payload.approval);
  }
  return drafts(tender.order_id, set);
}

}  // namespace

Routes tip_routes() {
  return {route<TenderAddTipPayload>(add_tip), route<TenderSetTipPayload>(set_tip)};
}

}  // namespace tessaron::engine
