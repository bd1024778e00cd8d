// A draft is issued or cancelled. An issued order is closed, or cancelled while nothing has arrived.
#include <set>

#include "base/text.h"
#include "config/venue_settings.h"
#include "engine/stock/purchasing_guards.h"
#include "model/stock_figures.h"
#include "queries/purchasing.h"
#include "queries/stock_unit.h"

namespace tessaron::engine {
namespace {

constexpr std::size_t max_lines = 200;

// Checks one line's figures by themselves, before the line is priced. amount_minor relies on this,
// as it reads the pack size without a test whenever there is a pack quote.
Result<> check_figures(const PurchaseAmounts& line) {
  if (!line.has_valid_quantity()) return invariant("purchase quantity must be a positive safe integer");
  if (!line.has_valid_costs()) return invariant("purchase cost must be a non-negative safe integer");
  TRY(check_purchase_amounts(line));
  // Testing for less than 1 first keeps the remainder from dividing by zero. With a pack of 6000,
  // a quantity of 18000 is three packs and passes, while 20000 is refused.
  if (line.pack_milli && (*line.pack_milli < 1 || line.qty_milli % *line.pack_milli != 0)) {
    return invariant("order a whole number of packs");
  }
  // A pack size without a quote is allowed, and the unit cost then stands on its own.
  if (!line.pack_cost_minor) return {};
  if (!line.pack_milli) return invariant("a pack quote needs a pack size");
  // The unit cost is compared with the share worked out from the quote, so the two prices on a
  // line cannot disagree.
  if (line.unit_cost_minor != saturate(pack_share_minor(*line.pack_cost_minor, *line.pack_milli))) {
    return invariant("unit cost does not match the pack quote");
  }
  return {};
}

i128 amount_minor(const PurchaseLine& line) {
  if (line.pack_cost_minor) return i128{line.qty_milli / *line.pack_milli} * *line.pack_cost_minor;
  return divide_half_up(i128{line.qty_milli} * line.unit_cost_minor.value_or(0), milli_per_whole);
}

/// The line takes the unit's current name.
Result<> match_stock_unit(db::Connection& db, PurchaseLine& line) {
  const auto unit = TRY(queries::stock_unit(db, line.stock_unit_id));
  if (!unit.live) return invariant("purchase line is not an active stock unit");
  if (unit.expanded()) return invariant("a made-to-order unit cannot be purchased");
  if (line.measure != unit.measure) return invariant("the stock unit's measure changed — reload the line");
  // A unit with no name leaves the line's own name in place, which must then not be blank.
  if (unit.name && !unit.name->empty()) line.name = *unit.name;
  if (is_blank(line.name)) return invariant("a purchase line needs a name");
  return {};
}

// Checks the lines and also tidies them in place, so the caller's order ends up with the cleaned
// supplier codes and current names. The first bad line ends the call.
Result<> validate_purchase_lines(db::Connection& db, std::vector<PurchaseLine>& lines) {
  if (lines.empty() || lines.size() > max_lines)
    return invariant("a purchase order needs 1 to {} lines", max_lines);
  // The views point into the lines' own ids, so the loop must neither change an id nor resize the
  // vector.
  std::set<std::string_view> ids;
  i128 total_minor = 0;
  for (auto& line : lines) {
    line.supplier_sku = non_blank(line.supplier_sku);
    TRY(require_purchasing_id(line.id));
    if (!ids.insert(line.id).second) return invariant("duplicate purchase line id");
    TRY(check_figures(amounts_of(line)));
    total_minor += amount_minor(line);
    // Tested after each addition, so the sum is refused at the first line that takes it out of
    // range.
    if (!in_stock_range(total_minor)) return invariant("purchase total exceeds the supported range");
    TRY(match_stock_unit(db, line));
  }
  return {};
}

/// Brings what an order copies of its supplier, its stock units and the venue up to date.
Result<> refresh_order(db::Connection& db, PurchaseOrder& order, std::string_view supplier_id) {
  auto supplier = TRY(queries::read_supplier(db, supplier_id));
  if (!supplier) return invariant("no such supplier");
  if (supplier->archived) return invariant("this supplier is archived");
  // The issue step passes order.supplier.id as supplier_id, so that view must not be read after
  // this assignment.
  order.supplier = *std::move(supplier);
  order.buyer_name = TRY(config::read(db, settings::venue_name)).value_or("");
  order.delivery_addresses = TRY(config::stored_text(db, settings::venue_addresses));
  return validate_purchase_lines(db, order.lines);
}

Result<Drafts> save_order(const Context& context, const Command& command) {
  TRY(require_local_purchaser(context));
  const auto payload = TRY(decode<PurchaseSave>(command));
  TRY(require_purchasing_id(payload.id));
  const auto stored = TRY(queries::read_purchase_order(context.db, payload.id));
  // An order not yet stored counts as revision 0, so its first save expects 0 and writes 1.
  TRY(check_expected_revision(payload.expected_revision, stored ? stored->revision : 0));
  if (stored && (stored->status != PurchaseStatus::Draft || stored->owner_scope)) {
    return illegal_state("only a local draft can be edited");
  }

  // Built afresh from the request, not from the stored draft, so a line left out of the request is
  // gone from the order.
  PurchaseOrder order{.id = payload.id,
                      .revision = payload.expected_revision + 1,
                      .status = PurchaseStatus::Draft,
                      .reference = trim(payload.reference),
                      .note = trim(payload.note),
                      .lines = payload.lines,
                      .updated_by_staff_id = command.staff_id};
  TRY(refresh_order(context.db, order, payload.supplier_id));
  const auto currency = TRY(venue_purchasing_currency(context.db));
  // Each save stamps the venue's currency, and issuing later compares against this stamp.
  order.currency = currency.code;
  order.currency_digits = currency.digits;
  return Drafts{draft(no_order, PurchaseOrder::saved_type, order)};
}

// Refreshes the draft once more, so a supplier archived or a unit changed since the last save
// stops it here. The currency is only compared, since the costs were entered in the one stamped at
// the save.
Result<> issue(db::Connection& db, PurchaseOrder& order) {
  TRY(refresh_order(db, order, order.supplier.id));
  if (TRY(venue_purchasing_currency(db)).is_that_of(order)) return {};
  return invariant("venue currency changed — save the draft in the current currency first");
}

// The reason is needed for each close; what has been delivered is not looked at. A blank one
// counts as missing.
Result<> close_balance(PurchaseOrder& order, const std::optional<std::string>& reason) {
  order.closure_note = non_blank(reason);
  if (order.closure_note) return {};
  return invariant("closing the outstanding balance needs a reason");
}

// A single delivered line, even in part, rules out cancelling and leaves closing as the way to end
// the order.
Result<> require_no_deliveries(db::Connection& db, const PurchaseOrder& order) {
  if (TRY(queries::delivered_by_line(db, order.id)).empty()) return {};
  return illegal_state("this order has deliveries — close its outstanding balance");
}

// Allows four moves and does the work each one needs. Nothing leads out of Closed or Cancelled,
// and repeating a move, such as Issued to Issued, is refused.
Result<> prepare_transition(db::Connection& db, PurchaseOrder& order, const PurchaseTransition& request) {
  using enum PurchaseStatus;
  if (order.status == Draft && request.status == Issued) return issue(db, order);
  if (order.status == Draft && request.status == Cancelled) return {};
  if (order.status == Issued && request.status == Closed) return close_balance(order, request.reason);
  if (order.status == Issued && request.status == Cancelled) return require_no_deliveries(db, order);
  return illegal_state("invalid purchase-order transition");
}

Result<Drafts> transition_order(const Context& context, const Command& command) {
  TRY(require_local_purchaser(context));
  const auto payload = TRY(decode<PurchaseTransition>(command));
  auto order = TRY(load_order_at_revision(context.db, payload.id, payload.expected_revision));
  if (order.owner_scope) return illegal_state("the backoffice owns this order");
  // Must run before the status is overwritten below, because it compares the stored status with
  // the requested one.
  TRY(prepare_transition(context.db, order, payload));

  order.status = payload.status;
  // The next request has to expect the new number: after a transition at revision 3 the order
  // stands at 4.
  order.revision += 1;
  order.updated_by_staff_id = command.staff_id;
  // Set on issuing alone, so closing or cancelling keeps the time the order went out.
  if (payload.status == PurchaseStatus::Issued) order.issued_at = timestamp(context.now);
  return Drafts{draft(no_order, PurchaseOrder::transitioned_type, order)};
}

}  // namespace

Routes purchase_order_routes() {
  return {route<PurchaseSave>(save_order), route<PurchaseTransition>(transition_order)};
}

}  // namespace tessaron::engine
