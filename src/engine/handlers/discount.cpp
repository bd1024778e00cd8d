/*
 * Applies discounts to an order or to one of its lines, and removes them. Applying goes from the
 * value still left, to the amount in money, to the approval that this amount needs, and then to
 * the event. Removing starts from the stored discount, because its command names no order. Both
 * refuse an order that is split into checks.
 */
#include "model/discount.h"

#include "base/ids.h"
#include "base/money.h"
#include "db/fill.h"
#include "engine/core/approvals.h"
#include "engine/core/guards.h"
#include "engine/core/handler.h"
#include "engine/order/editable_line.h"
#include "projection/order_totals.h"

namespace tessaron::engine {
namespace {

/// What earlier discounts have left of the order, or of the line.
Result<i64> left_to_discount(db::Connection& db, const DiscountApplyPayload& discount) {
  // Without a line the base is the order's total; with one it is the line's total less its own
  // discounts. A line of 1000 with 300 already off leaves 700.
  if (!discount.order_item_id) return projection::order_total(db, discount.order_id);
  const auto line = TRY(load_editable_line(db, *discount.order_item_id));
  // The payload names both order and line, and only the order was checked to be open, so the line
  // has to belong to it.
  if (line.order_id != discount.order_id) return invariant("item belongs to a different order");
  TRY(require_live(line));
  return line.line_total_minor - TRY(line_discount_total(db, line));
}

Result<i64> amount_taken_off(const DiscountApplyPayload& discount, i64 base_minor) {
  // Also covers a line or an order that earlier discounts have brought down to zero.
  if (base_minor <= 0) return invariant("nothing left to discount");
  if (discount.kind == DiscountKind::Percent) {
    if (discount.value > bp_per_whole) return invariant("percent discount exceeds 100%");
    // The value lies between 1 and a whole by now, so the share cannot exceed the base, and the
    // result is unwrapped without a check.
    return percent_of(base_minor, discount.value).value();
  }
  // A fixed discount may take everything but no more: 700 off 700 passes and 701 is refused. It is
  // not cut down to fit.
  if (discount.value > base_minor) {
    return invariant("discount {} exceeds remaining value {}", discount.value, base_minor);
  }
  return discount.value;
}

/// A percentage is turned into money here, once: it does not follow lines that are added later.
Result<Drafts> apply_discount(const Context& context, const Command& command) {
  const auto payload = TRY(admit_on_open_order<DiscountApplyPayload>(context, command));
  TRY(require_no_checks(context.db, payload.order_id));
  // Has to hold before `amount_taken_off`, which tests only the upper bounds; a negative value
  // would raise the price.
  if (payload.value < 1) return invariant("discount value must be positive");
  const auto base_minor = TRY(left_to_discount(context.db, payload));
  const auto amount_minor = TRY(amount_taken_off(payload, base_minor));
  // The threshold is compared with the amount in money, so a small percentage of a large order can
  // need approval.
  const auto approver =
      TRY(approval_over_threshold(context, settings::discount_threshold_minor, amount_minor, payload.approval,
                                  "applying this discount", Permission::OrderDiscount));
  // Copies the fields that the two payloads share; the ones set below are decided here and not by
  // the sender.
  auto applied = db::fill<DiscountAppliedPayload>(payload);
  applied.discount_id = new_id();
  applied.amount_minor = amount_minor;
  applied.applied_by_staff_id = command.staff_id;
  applied.approved_by_staff_id = approver;
  return drafts(payload.order_id, applied);
}

// The part of a stored discount that removal needs. The query gives no column list, so the field
// names have to match the table's columns.
struct DiscountStanding {
  RECORD(DiscountStanding);
  FIELD(std::string, order_id);
  FIELD(bool, removed);
};

Result<Drafts> remove_discount(const Context& context, const Command& command) {
  TRY(require_permission(context, Permission::OrderWrite));
  const auto payload = TRY(decode<DiscountRemovePayload>(command));
  const auto discount =
      TRY(context.db.select_first<DiscountStanding>("FROM discounts WHERE id = ?1", payload.discount_id));
  if (!discount) return not_found("discount {} not found", payload.discount_id);
  const auto& [order_id, removed] = *discount;
  // A removed discount keeps its row, so a repeated removal is told apart from an unknown id.
  if (removed) return illegal_state("discount already removed");
  // These checks wait for the row, since it alone tells which order the discount belongs to.
  TRY(require_open_order(context.db, order_id));
  TRY(require_no_checks(context.db, order_id));
  return drafts(order_id, DiscountRemovedPayload{.discount_id = payload.discount_id});
}

}  // namespace

Routes discount_routes() {
  return {route<DiscountApplyPayload>(apply_discount), route<DiscountRemovePayload>(remove_discount)};
}

}  // namespace tessaron::engine
