/*
 * Vets purchasing commands by permission and module switches, document id and revision, the
 * venue's currency, and the size of a line's figures. Failures travel as values and TRY hands up
 * the first one, so the order of the checks decides which message a caller sees.
 */
#include "engine/stock/purchasing_guards.h"

#include "base/ids.h"
#include "base/text.h"
#include "config/tax.h"
#include "config/venue_settings.h"
#include "engine/core/approvals.h"
#include "model/stock_figures.h"
#include "queries/purchasing.h"

namespace tessaron::engine {
namespace {

// A missing cost passes, because it means unknown; 0 passes too and means free.
bool is_valid_cost(std::optional<i64> cost_minor) {
  return !cost_minor || (*cost_minor >= 0 && *cost_minor <= max_stock_figure);
}

}  // namespace

Result<> require_purchasing_modules(const Context& context, Permission permission) {
  TRY(require_permission(context, permission));
  for (const auto* module : {&settings::inventory_enabled, &settings::purchasing_enabled}) {
    if (!TRY(config::read(context.db, *module))) return invariant("{} is off", module->key);
  }
  return {};
}

Result<> require_local_purchaser(const Context& context) {
  TRY(require_purchasing_modules(context, Permission::PurchasingWrite));
  // Only the word "backoffice" locks the venue out; any other stored value leaves purchasing with
  // it.
  if (TRY(config::read(context.db, settings::purchasing_authority)) != "backoffice") return {};
  return illegal_state("the backoffice owns purchasing approval");
}

Result<> require_purchasing_id(std::string_view id) {
  if (is_uuid(id)) return {};
  return invariant("a purchasing id must be a UUID");
}

Result<> check_expected_revision(i64 expected, i64 stored) {
  // A matching revision is still refused at max_stock_figure, so one more than an accepted
  // revision stays in range.
  if (expected == stored && expected < max_stock_figure) return {};
  return illegal_state("this document changed — reload before saving");
}

Result<PurchaseOrder> load_order_at_revision(db::Connection& db, std::string_view order_id,
                                             i64 expected_revision) {
  auto order = TRY(queries::read_purchase_order(db, order_id));
  if (!order) return invariant("no such purchase order");
  TRY(check_expected_revision(expected_revision, order->revision));
  return *std::move(order);
}

Result<PurchasingCurrency> venue_purchasing_currency(db::Connection& db) {
  const auto [code, digits] = TRY(config::venue_currency(db));
  if (code && digits && is_letter_code(*code, 3)) return PurchasingCurrency{*code, *digits};
  return invariant("configure the venue currency and its minor-unit digits before purchasing");
}

bool PurchaseAmounts::has_valid_quantity() const {
  return qty_milli >= 1 && qty_milli <= max_stock_figure;
}

bool PurchaseAmounts::has_valid_costs() const {
  return is_valid_cost(unit_cost_minor) && is_valid_cost(pack_cost_minor);
}

Result<> check_purchase_amounts(const PurchaseAmounts& line) {
  // A price of `cost_minor` for every `priced_milli` thousandths, compared without dividing.
  const auto fits = [&](i128 cost_minor, i128 priced_milli) {
    // Both tests are divisions multiplied out, in i128 so that nothing is rounded. A pack of 6,000
    // thousandths at 1,200 gives a ledger cost of 1,200 * 1,000 * 1,000 / 6,000 = 200,000
    // thousandths per whole unit, and 12,000 thousandths ordered amount to 2,400.
    const auto bound = priced_milli * max_stock_figure;
    return priced_milli > 0 && cost_minor * milli_per_whole * milli_per_whole <= bound &&
           cost_minor * line.qty_milli <= bound;
  };
  if (line.unit_cost_minor && !fits(*line.unit_cost_minor, milli_per_whole)) {
    return invariant("purchase amount exceeds the supported range");
  }
  // A pack price counts only when the pack's size is known as well; a size of 0 or less is then
  // refused by `fits`.
  if (line.pack_milli && line.pack_cost_minor && !fits(*line.pack_cost_minor, *line.pack_milli)) {
    return invariant("purchase pack amount exceeds the supported range");
  }
  return {};
}

}  // namespace tessaron::engine
