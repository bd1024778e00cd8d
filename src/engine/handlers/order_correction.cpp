/// Corrections to a whole order. Each may take a second person's approval.
#include <algorithm>

#include "base/ids.h"
#include "base/text.h"
#include "engine/core/approvals.h"
#include "engine/core/guards.h"
#include "engine/core/handler.h"
#include "engine/order/line_void.h"
#include "engine/stock/stock_stamps.h"
#include "model/line.h"
#include "model/order.h"
#include "projection/order_totals.h"

namespace tessaron::engine {
namespace {

using Approver = std::optional<std::string>;

/// Passes on the actor's own permission, or on an approval, whose giver it then names.
Result<Approver> authorize(const Context& context, const std::optional<Approval>& approval,
                           std::string_view action, Permission permission) {
  // The check comes first and its refusal ends the call, so an approver is named only once the
  // action has been allowed.
  TRY(authorize_or_approve(context, approval, action, permission));
  return approver_of(approval);
}

// What voiding needs of a line: its status decides whether the kitchen counts as involved and
// whether the line gets an event of its own, and its total goes into the amount at stake.
struct LiveLine {
  RECORD(LiveLine);
  FIELD(std::string, id);
  FIELD(LineStatus, status);
  FIELD(i64, line_total_minor);
};

// Settles who has to agree before void_order drafts anything. The cases are tried in order: a
// kiosk, then fired lines where the venue's setting asks for approval, then the actor's permission
// or an approval, and last the amount. An empty result means that the void may go ahead with no
// approver to record.
Result<Approver> approve_void(const Context& context, const std::optional<Approval>& approval,
                              const std::vector<LiveLine>& lines) {
  constexpr std::string_view action = "voiding an order";

  // Nobody stands at a kiosk to approve. What it may void is settled by the kiosk's own rules.
  if (is_actor(context.staff_id, DeviceActor::Kiosk)) {
    // The kiosk still needs the permission itself. An approval sent along is not read, and the
    // void is recorded without an approver.
    TRY(require_permission(context, Permission::OrderVoid));
    return std::nullopt;
  }

  bool kitchen_has_seen_it = false;
  i64 at_stake_minor = 0;
  for (const auto& line : lines) {
    // Only a fired line sets the flag, while pending and no_kitchen lines still add their amounts.
    // A pending line of 500 and a fired one of 700 give a set flag and 1200 at stake.
    kitchen_has_seen_it |= line.status == LineStatus::Fired;
    at_stake_minor += line.line_total_minor;
  }
  // The setting is read only if a line was fired. This branch goes straight to check_approval
  // instead of authorize, which would also pass on the actor's own permission, and it returns
  // before the threshold is looked at.
  if (kitchen_has_seen_it && TRY(fired_voids_need_approval(context.db))) {
    TRY(check_approval(context, approval, action, Permission::OrderVoid));
    return approver_of(approval);
  }

  // An approval that passes holds for any amount; asking the threshold too would hash its PIN twice.
  if (const auto approver = TRY(authorize(context, approval, action, Permission::OrderVoid))) return approver;
  // Reached only when authorize passed without naming an approver, so the sum of the lines now
  // decides whether that is enough.
  return approval_over_threshold(context, settings::void_threshold_minor, at_stake_minor, std::nullopt,
                                 action, Permission::OrderVoid);
}

/// Voids the lines that were meant for the kitchen one by one, and then the order.
Result<Drafts> void_order(const Context& context, const Command& command) {
  const auto payload = TRY(admit_on_open_order<OrderVoidPayload>(context, command));
  // A part of a split bill is turned away before its lines are read or an approval is asked for.
  TRY(require_not_split_part(context.db, payload.order_id));
  // The status list leaves voided lines out, so they are neither counted nor voided again. Sorting
  // by id after created_at keeps the order of the events fixed when lines share a timestamp.
  const auto lines = TRY(context.db.select<LiveLine>(R"sql(
    FROM order_items WHERE order_id = ?1 AND status IN ('pending', 'fired', 'no_kitchen') ORDER BY created_at, id)sql",
                                                     payload.order_id));
  // One decision covers the whole void: the same approver goes on each line's event and on the
  // order's.
  const auto approver = TRY(approve_void(context, payload.approval, lines));

  Drafts events;
  for (const auto& line : lines) {
    // These lines get no event of their own, though their totals were counted for the approval.
    // One pending, one fired and one no_kitchen line give two line events and then the order's.
    if (line.status == LineStatus::NoKitchen) continue;
    events.push_back(draft(payload.order_id, line_voided(line, payload, command.staff_id, approver)));
  }
  // The order's event comes last, after those of its lines. An order without live lines gets this
  // event alone.
  events.push_back(draft(payload.order_id, OrderVoidedPayload{
                                               .reason = payload.reason,
                                               .voided_by_staff_id = command.staff_id,
                                               .approved_by_staff_id = approver,
                                           }));
  return events;
}

struct OrderClosing {
  RECORD(OrderClosing);
  FIELD(OrderStatus, status);
  FIELD(std::string, business_date);
};

// Reads the order directly and gives the first reason against reopening it, or nothing if it may
// reopen.
Result<> require_reopenable(const Context& context, const std::string& order_id) {
  const auto order = TRY(context.db.select_first<OrderClosing>("FROM orders WHERE id = ?1", order_id));
  if (!order) return not_found("order {} not found", order_id);

  // A written-off order is refused here as well, since only Closed passes.
  if (order->status != OrderStatus::Closed)
    return illegal_state("order is {}, only closed orders reopen",
                         json::wire_name<OrderStatus>(order->status));
  // The dates must be equal, so an order stops being reopenable as soon as the context moves on to
  // the next business date.
  if (order->business_date != context.business_date)
    return illegal_state("order belongs to a previous business date");
  // One row in returns is enough to refuse, whatever its amount.
  if (TRY(context.db.exists("SELECT 1 FROM returns WHERE order_id = ?1", order_id))) {
    return illegal_state("goods were returned from this order — it cannot be reopened");
  }
  return {};
}

// The order is closed at this point, so the open-order admission used by the other corrections
// does not fit, and permission and decoding are separate steps. The actor needs OrderWrite
// personally; OrderWriteOff may come from the actor or from an approval.
Result<Drafts> reopen_order(const Context& context, const Command& command) {
  TRY(require_permission(context, Permission::OrderWrite));
  const auto payload = TRY(decode<OrderReopenPayload>(command));
  TRY(require_reopenable(context, payload.order_id));
  const auto approver =
      TRY(authorize(context, payload.approval, "reopening a closed order", Permission::OrderWriteOff));

  return drafts(payload.order_id, OrderReopenedPayload{
                                      .reason = payload.reason,
                                      .reopened_by_staff_id = command.staff_id,
                                      .approved_by_staff_id = approver,
                                  });
}

/// Gives up on what is still owed, as when a guest has walked out.
Result<Drafts> write_off_order(const Context& context, const Command& command) {
  const auto payload = TRY(admit_on_open_order<OrderWriteOffPayload>(context, command));
  // Tested before the approval, so a request without a usable reason asks nobody. The event
  // carries the reason trimmed.
  if (is_blank(payload.reason)) return invariant("a write-off needs a reason");
  const auto approver =
      TRY(authorize(context, payload.approval, "writing off an order", Permission::OrderWriteOff));

  const auto total_minor = TRY(projection::order_total(context.db, payload.order_id));
  const auto paid_minor = TRY(projection::order_paid_minor(context.db, payload.order_id));
  // The amount written off is therefore at least 1. A total of 5000 with 3000 paid writes off
  // 2000, while an order with a total of 0 and no payment is refused.
  if (paid_minor >= total_minor) return illegal_state("nothing is outstanding on this order");
  // Costs are stamped only after the order has proved to owe something, and they travel in the
  // same event as the amount.
  const auto line_costs = TRY(stamp_line_costs(context.db, payload.order_id));

  return drafts(payload.order_id, OrderWrittenOffPayload{
                                      .write_off_id = new_id(),
                                      .amount_minor = total_minor - paid_minor,
                                      .reason = trim(payload.reason),
                                      .written_off_by_staff_id = command.staff_id,
                                      .approved_by_staff_id = approver,
                                      .line_costs = line_costs,
                                  });
}

// Searches only the charges of the order named in the request, so an id from another order is not
// found. A charge struck earlier is still in the list, marked as removed, which is why a repeat
// gets its own message.
Result<OrderChargeView> require_removable_charge(db::Connection& db,
                                                 const OrderRemoveChargePayload& payload) {
  const auto charges = TRY(projection::order_charge_views(db, payload.order_id));
  const auto charge = std::ranges::find(charges, payload.charge_id, &OrderChargeView::charge_id);
  if (charge == charges.end()) return not_found("no charge {} on this order", payload.charge_id);
  if (charge->removed) return illegal_state("charge already removed");
  if (charge->basis == ChargeBasis::PaymentSurcharge) {
    return illegal_state("a payment fee cannot be struck — refund the payment it was taken with");
  }
  // Returned by value, because the list it was found in ends with this function.
  return *charge;
}

Result<Drafts> remove_order_charge(const Context& context, const Command& command) {
  const auto payload = TRY(admit_on_open_order<OrderRemoveChargePayload>(context, command));
  const auto charge = TRY(require_removable_charge(context.db, payload));
  TRY(require_no_checks(context.db, payload.order_id));

  // A charge that anyone may strike asks nobody: an approval sent with it is not looked at, so it can
  // neither refuse the removal nor be recorded as if someone had agreed to it.
  Approver approver;
  if (charge.removal_requires_approval) {
    approver =
        TRY(authorize(context, payload.approval, "removing this charge", Permission::OrderRemoveCharge));
  }
  // Label and amount are taken from the charge that was found. The request decides only which
  // charge goes and why.
  return drafts(payload.order_id, OrderChargeRemovedPayload{
                                      .charge_id = charge.charge_id,
                                      .label = charge.label,
                                      .amount_minor = charge.amount_minor,
                                      .reason = payload.reason,
                                      .removed_by_staff_id = command.staff_id,
                                      .approved_by_staff_id = approver,
                                  });
}

}  // namespace

// Voiding is the one correction that names kiosks as a source, which is what the kiosk branch in
// approve_void answers to. The other three name no source and take the default of route.
Routes order_correction_routes() {
  return {
      route<OrderVoidPayload>(void_order, from::terminals | from::kiosks),
      route<OrderReopenPayload>(reopen_order),
      route<OrderWriteOffPayload>(write_off_order),
      route<OrderRemoveChargePayload>(remove_order_charge),
  };
}

}  // namespace tessaron::engine
