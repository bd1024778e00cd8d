/*
 * Changes the tip on a payment that was already taken, either by adding to it or by setting a new
 * figure. Both handlers pass through admit and then tender_of_today, so they need an open register
 * and a payment from the current business date. The event goes to the order that the payment
 * belongs to.
 */
#include "model/tip.h"

#include "base/text.h"
#include "engine/core/approvals.h"
#include "engine/core/handler.h"
#include "engine/core/limits.h"
#include "engine/register/takings.h"

namespace tessaron::engine {
namespace {

/// How every tip begins: the permission, the payload, and a register that is open.
template <class Payload>
Result<Payload> admit(const Context& context, const Command& command) {
  // The permission comes first, so a sender without it learns nothing about the payload or the
  // register.
  TRY(require_permission(context, Permission::OrderWrite));
  auto payload = TRY(decode<Payload>(command));
  TRY(require_open_register(context.db));
  return payload;
}

/// The tender that a tip of `amount_minor` goes onto, which must have been taken on this business date.
Result<TakenTender> tender_of_today(const Context& context, std::string_view tender_id, i64 amount_minor,
                                    std::string_view done) {
  // Checks the given amount alone; add_tip has to check the sum itself. The word in done completes
  // the refusal's message.
  TRY(require_plausible_amount("tip", amount_minor));
  auto tender = TRY(require_tender(context.db, tender_id));
  if (tender.business_date != context.business_date) {
    return illegal_state("tips can only be {} same business date", done);
  }
  return tender;
}

Result<Drafts> add_tip(const Context& context, const Command& command) {
  const auto payload = TRY(admit<TenderAddTipPayload>(context, command));
  if (payload.amount_minor < 1) return invariant("amount must be positive");
  const auto tender = TRY(tender_of_today(context, payload.tender_id, payload.amount_minor, "added"));
  // Checked again with the tip that is already there, or several plausible additions could
  // together exceed the limit.
  TRY(require_plausible_amount("tip", tender.tip_minor + payload.amount_minor));
  return drafts(tender.order_id, TenderTipAddedPayload{.tender_id = payload.tender_id,
                                                       .amount_minor = payload.amount_minor,
                                                       .added_by_staff_id = command.staff_id});
}

/// Anyone may raise a tip. Lowering one gives money back, and is guarded like a refund.
Result<Drafts> set_tip(const Context& context, const Command& command) {
  const auto payload = TRY(admit<TenderSetTipPayload>(context, command));
  // Zero is allowed and takes the tip away, which counts as lowering it.
  if (payload.amount_minor < 0) return invariant("tip must be non-negative");
  const auto tender = TRY(tender_of_today(context, payload.tender_id, payload.amount_minor, "changed"));
  // With equal amounts refused here, what follows is either a raise or a reduction.
  if (payload.amount_minor == tender.tip_minor) return invariant("tip is already that amount");

  TenderTipSetPayload set{.tender_id = payload.tender_id,
                          .amount_minor = payload.amount_minor,
                          .previous_minor = tender.tip_minor,
                          .reason = non_blank(payload.reason),
                          .set_by_staff_id = command.staff_id};
  // Going from 500 to 300 needs a reason and the refund permission or an approval; going from 500
  // to 700 needs neither, and the event then names no approver.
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
