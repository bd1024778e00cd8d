/*
 * Takes payments on an order and later records the fiscal receipt of a payment. A payment is
 * measured against what its check or the order still owes, then its fee, change and rounding are
 * settled, and the answer is the payment's event, joined by the closing of the order when nothing
 * is left to pay. The amount of a tender includes its surcharge, while the tip is a separate
 * figure.
 */
#include "model/tender.h"

#include <algorithm>

#include "base/ids.h"
#include "base/text.h"
#include "config/payments.h"
#include "db/fill.h"
#include "engine/core/approvals.h"
#include "engine/core/guards.h"
#include "engine/core/handler.h"
#include "engine/core/limits.h"
#include "engine/order/closing.h"
#include "engine/register/takings.h"
#include "projection/order_totals.h"

namespace tessaron::engine {
namespace {

// Covers what can be judged from the request alone, before any total is read.
Result<> validate_tender(const TenderApplyPayload& tender) {
  if (tender.amount_minor <= 0 || tender.tip_minor < 0) {
    return invariant("amount must be positive, tip non-negative");
  }
  TRY(require_plausible_amount("amount", tender.amount_minor));
  TRY(require_plausible_amount("tip", tender.tip_minor));
  // Refuses both cases: a platform named beside another method, and the platform method with no
  // platform named.
  if (tender.platform.has_value() != (tender.method == TenderMethod::Platform)) {
    return invariant("platform is set exactly when method is platform");
  }
  return {};
}

/// What the check `c` still has to be paid.
const std::string& check_owed_sql() {
  // A fragment for queries that call the checks table c. Both queries on checks here share it, so
  // they agree on what counts as owed.
  static const auto sql = "c.amount_minor - " + projection::paid_sql("t.check_id = c.id");
  return sql;
}

Result<i64> owed_on_check(db::Connection& db, std::string_view order_id, std::string_view check_id) {
  static const auto sql =
      fmt::format("SELECT c.order_id, {} FROM checks c WHERE c.id = ?1", check_owed_sql());
  const auto check = TRY(db.maybe<std::pair<std::string, i64>>(sql, check_id));
  if (!check) return invariant("no such check");
  const auto& [check_order_id, owed_minor] = *check;
  if (check_order_id != order_id) return invariant("that check belongs to another order");
  if (owed_minor <= 0) return illegal_state("this check is already fully tendered");
  return owed_minor;
}

/// What is left to pay of the check that a tender names, or else of the whole order.
Result<i64> owed_for(db::Connection& db, const TenderApplyPayload& tender, i64 order_owed_minor) {
  // Whether the order has checks decides what the tender must look like: with checks it has to
  // name one, without them it must not.
  const bool is_split = TRY(count_order_checks(db, tender.order_id)) > 0;
  if (tender.check_id) {
    if (!is_split) return illegal_state("this order is not split");
    return owed_on_check(db, tender.order_id, *tender.check_id);
  }
  if (is_split) return invariant("this order is split — a tender has to say which check it settles");
  if (order_owed_minor <= 0) return illegal_state("order is already fully tendered");
  return order_owed_minor;
}

// Leaves out the check being paid, since this tender is not booked yet and that check would still
// show as owing. A tender without a check has nothing to ask, as owed_for lets it through on an
// unsplit order alone.
Result<bool> other_checks_unsettled(db::Connection& db, const TenderApplyPayload& tender) {
  if (!tender.check_id) return false;
  static const auto sql =
      fmt::format("SELECT 1 FROM checks c WHERE c.order_id = ?1 AND c.id <> ?2 AND {} > 0", check_owed_sql());
  return db.exists(sql, tender.order_id, tender.check_id);
}

/// The till works the fee out to show it; here it has to agree with the settings. Answers the fee's label.
Result<std::optional<std::string>> verify_surcharge(db::Connection& db, const TenderApplyPayload& tender,
                                                    i64 order_total_minor) {
  if (tender.surcharge_minor < 0) return invariant("surcharge cannot be negative");
  // The fee is part of the amount and is worked out on the rest: a tender of 10300 with a fee of
  // 300 has a base of 10000.
  const auto base_minor = tender.amount_minor - tender.surcharge_minor;
  if (base_minor <= 0) return invariant("the surcharge cannot be the whole tender");
  // Without a fee the payment option is not looked up, so a tender with no method_id or an unknown
  // one gets past here.
  if (tender.surcharge_minor == 0) return std::nullopt;
  if (tender.method == TenderMethod::Cash) return invariant("a cash tender cannot carry a surcharge");
  if (!tender.method_id) return invariant("a surcharge needs the payment option it came from");

  const auto options = TRY(config::payment_methods_config(db));
  const auto option = std::ranges::find(options, *tender.method_id, &PaymentMethodDef::id);
  if (option == options.end()) {
    return invariant("payment option \"{}\" is not configured — it cannot add a fee", *tender.method_id);
  }
  if (!option->surcharge) return invariant("payment option \"{}\" charges no fee", *tender.method_id);
  const auto fee_minor = config::surcharge_fee(*option, base_minor, order_total_minor);
  // The match has to be exact, to the minor unit.
  if (fee_minor != tender.surcharge_minor) {
    return invariant("fee is {} on {}, not {}", fee_minor, base_minor, tender.surcharge_minor);
  }
  return config::surcharge_label(*option);
}

// Both stay 0 for a payment that is not cash and for cash that falls short of the payable sum.
// Rounding is the payable sum less the due, so it is negative when the due was rounded down.
struct CashDifference {
  i64 change_minor = 0;
  i64 rounding_minor = 0;
};

/// Only cash may come to more than is due, and only the payment that covers the due is rounded.
Result<CashDifference> change_and_rounding(db::Connection& db, const TenderApplyPayload& tender,
                                           i64 due_minor) {
  if (tender.method != TenderMethod::Cash) {
    if (tender.amount_minor <= due_minor) return CashDifference{};
    return invariant("{} overpayment: {} against remaining {}", json::wire_name(tender.method),
                     tender.amount_minor, due_minor);
  }
  // If a due of 1998 rounds to 2000, then 2500 in cash gives 500 in change and 2 in rounding.
  const auto payable_minor = config::round_cash(due_minor, TRY(config::cash_rounding_config(db)));
  if (tender.amount_minor < payable_minor) return CashDifference{};
  return CashDifference{.change_minor = tender.amount_minor - payable_minor,
                        .rounding_minor = payable_minor - due_minor};
}

/// A delivery platform that collects the money issues the fiscal receipt too.
Result<std::optional<std::string>> fiscal_path_of(db::Connection& db, const TenderApplyPayload& tender) {
  // An absent platform and "direct" both read the venue's setting; any other platform leaves the
  // path empty.
  if (tender.platform && tender.platform != "direct") return std::nullopt;
  return config::fiscal_path_config(db);
}

/// Takes one payment. The one that leaves nothing to pay closes the order.
Result<Drafts> apply_tender(const Context& context, const Command& command) {
  auto& db = context.db;
  TRY(require_permission(context, Permission::OrderWrite));
  const auto tender = TRY(decode<TenderApplyPayload>(command));
  TRY(require_open_register(db));
  TRY(require_open_order(db, tender.order_id));
  TRY(validate_tender(tender));

  const auto total_minor = TRY(projection::order_total(db, tender.order_id));
  // Both figures are read before this tender counts, so they hold neither its payment nor its fee.
  const auto order_owed_minor = total_minor - TRY(projection::order_paid_minor(db, tender.order_id));
  const auto owed_minor = TRY(owed_for(db, tender, order_owed_minor));
  const auto surcharge_label = TRY(verify_surcharge(db, tender, total_minor));
  // The fee is added to the due because the amount already contains it; otherwise a card payment
  // with a fee would look like an overpayment.
  const auto cash = TRY(change_and_rounding(db, tender, owed_minor + tender.surcharge_minor));

  auto applied = db::fill<TenderAppliedPayload>(tender);
  applied.tender_id = new_id();
  applied.fiscal_path = TRY(fiscal_path_of(db, tender));
  applied.change_minor = cash.change_minor;
  applied.rounding_minor = cash.rounding_minor;
  applied.surcharge_label = surcharge_label;
  applied.applied_by_staff_id = command.staff_id;

  // What the payment takes off the debt. For 2500 in cash against 1998, with 500 in change, 2 in
  // rounding and no fee, that is 1998.
  const auto settles_minor =
      tender.amount_minor - cash.change_minor - cash.rounding_minor - tender.surcharge_minor;
  // The larger of the two debts counts, so paying off a check of 3000 on an order that still owes
  // 8000 does not close the order. The other checks are queried when the amount is enough.
  const bool leaves_something_to_pay =
      settles_minor < std::max(owed_minor, order_owed_minor) || TRY(other_checks_unsettled(db, tender));
  if (leaves_something_to_pay) return drafts(tender.order_id, applied);

  // This tender's fee joins the order's charges only when its event is applied.
  const auto closed =
      TRY(closing_of(context, command, tender.order_id, total_minor + tender.surcharge_minor));
  // The payment goes first and the closing follows it in the same answer.
  return drafts(tender.order_id, applied, closed);
}

/// Asks for no permission: the fiscal driver sends it under a name of its own.
Result<Drafts> fiscalize_tender(const Context& context, const Command& command) {
  const auto payload = TRY(decode<TenderFiscalizePayload>(command));
  const auto reference = non_blank(payload.fiscal_receipt_ref);
  if (!reference) return invariant("fiscalReceiptRef must be non-empty");
  const auto tender = TRY(require_tender(context.db, payload.tender_id));
  // The first reference stays: a second one is refused, even if it is the same.
  if (tender.fiscal_receipt_ref) return illegal_state("tender is already fiscalized");
  return drafts(tender.order_id, TenderFiscalizedPayload{.tender_id = payload.tender_id,
                                                         .fiscal_receipt_ref = *reference,
                                                         .fiscalized_by_staff_id = command.staff_id});
}

}  // namespace

Routes tender_routes() {
  return {route<TenderApplyPayload>(apply_tender, from::terminals | from::intake),
          route<TenderFiscalizePayload>(fiscalize_tender)};
}

}  // namespace tessaron::engine
