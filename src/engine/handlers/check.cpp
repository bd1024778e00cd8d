// A table that pays separately but keeps one order. What each check owes is decided here and never again.
#include <algorithm>

#include "base/ids.h"
#include "engine/core/approvals.h"
#include "engine/core/guards.h"
#include "engine/core/handler.h"
#include "engine/core/limits.h"
#include "engine/split/split_allocation.h"

namespace tessaron::engine {
namespace {

// The presence of lines is what decides a check's kind; one with an empty list counts as an amount
// check.
bool takes_lines(const CheckDraft& check) {
  return !check.lines.empty();
}

bool names_amount(const CheckDraft& check) {
  return check.amount_minor.has_value();
}

// Produces what each check owes, in one of two modes for the whole split. If any check takes lines
// then all have to, and the amounts come from the allocation; otherwise each check states its own
// amount.
Result<std::vector<Allotment>> allot_checks(db::Connection& db, const OrderSplitPayload& split) {
  if (std::ranges::any_of(split.checks, takes_lines)) {
    if (!std::ranges::all_of(split.checks, takes_lines)) {
      return invariant("one order cannot mix line checks and amount checks");
    }
    // Refused and not ignored, so that a sent amount can never disagree with the one derived from
    // the lines.
    if (std::ranges::any_of(split.checks, names_amount)) {
      return invariant("a line check's amount is derived from its lines, never sent");
    }
    return allocate_split_lines(db, split.order_id, split.checks);
  }

  std::vector<Allotment> allotments;
  for (const auto& check : split.checks) {
    if (!check.amount_minor) return invariant("an amount check has to say what it claims");
    // The allotment has no lines, so the stamped check will carry none either.
    allotments.push_back({.amount_minor = *check.amount_minor});
  }
  return allotments;
}

/// A check's customer is identity only: VAT stays a fact of the whole order.
Result<std::string> check_customer_name(db::Connection& db, const std::string& customer_id) {
  const auto customer = TRY(load_customer_terms(db, customer_id));
  // Archived and VAT-exempt customers are both refused, which refuses the whole split and not just
  // the one check.
  if (customer.archived) return invariant("that customer is archived");
  if (customer.vat_treatment == "exempt") {
    return invariant("a VAT-exempt customer cannot be put on one check of a split order");
  }
  return customer.display_name;
}

// Joins what was asked for with what was allotted. `position` counts from 0 and becomes the
// check's `seq`.
Result<StampedCheck> stamp_check(db::Connection& db, const CheckDraft& draft, const Allotment& allotment,
                                 std::size_t position) {
  StampedCheck check{
      .check_id = new_id(),
      .kind = takes_lines(draft) ? "line" : "amount",
      .amount_minor = allotment.amount_minor,
      .covers = draft.covers,
      .seq = static_cast<i64>(position),
      .customer_id = draft.customer_id,
  };
  for (const auto& line : allotment.lines) {
    check.lines.push_back(
        {.order_item_id = line.order_item_id, .qty = line.qty, .amount_minor = line.net_minor});
  }
  // The name is copied into the event next to the id, so the check carries it as it stood at the
  // split.
  if (draft.customer_id) check.customer_display_name = TRY(check_customer_name(db, *draft.customer_id));
  return check;
}

Result<Drafts> split_into_checks(const Context& context, const Command& command) {
  auto& db = context.db;
  const auto payload = TRY(admit_on_open_order<OrderSplitPayload>(context, command));
  if (payload.checks.size() < 2) return invariant("a split needs at least two checks");
  TRY(require_split_parts(payload.checks.size()));
  // An order has one split at a time; a different one needs `unsplit_checks` first.
  if (TRY(count_order_checks(db, payload.order_id)) > 0) return illegal_state("this order is already split");
  TRY(require_nothing_paid(db, payload.order_id));
  for (const auto& check : payload.checks) {
    // Covers are optional. The default of 1 lets an absent value pass here, and below an empty
    // optional compares as less than any number, so it passes there as well.
    if (check.covers.value_or(1) < 1) return invariant("a check's covers must be positive");
    if (check.covers > max_guest_count)
      return invariant("a check's covers may not exceed {}", max_guest_count);
  }

  const auto allotments = TRY(allot_checks(db, payload));
  // Checked apart from the sum, since amounts of 2000 and 0 would add up to a total of 2000 and
  // still leave one check with nothing to pay.
  if (!all_owe_something(allotments)) return invariant("every check must claim a positive amount");
  TRY(require_whole_total(db, payload.order_id, allotments, "checks"));

  OrderSplitEventPayload split{.split_by_staff_id = command.staff_id};
  // Pairs draft and allotment by index, so `allot_checks` has to answer one allotment for each
  // check, in the order that they were sent.
  for (std::size_t position = 0; position < allotments.size(); ++position) {
    split.checks.push_back(TRY(stamp_check(db, payload.checks[position], allotments[position], position)));
  }
  // All checks travel in one event, so the split is recorded whole or not at all.
  return drafts(payload.order_id, split);
}

Result<Drafts> unsplit_checks(const Context& context, const Command& command) {
  auto& db = context.db;
  const auto payload = TRY(admit_on_open_order<OrderUnsplitPayload>(context, command));
  if (TRY(count_order_checks(db, payload.order_id)) == 0) return illegal_state("this order is not split");
  // Any tender that names a check blocks this. The query does not look at the tender's state, and
  // a tender on the order without a check does not match.
  if (TRY(db.exists("SELECT 1 FROM tenders WHERE order_id = ?1 AND check_id IS NOT NULL",
                    payload.order_id))) {
    return illegal_state("a check has already been paid — undoing the split would need a refund");
  }
  return drafts(payload.order_id, OrderUnsplitEventPayload{.unsplit_by_staff_id = command.staff_id});
}

}  // namespace

Routes check_routes() {
  return {route<OrderSplitPayload>(split_into_checks), route<OrderUnsplitPayload>(unsplit_checks)};
}

}  // namespace tessaron::engine
