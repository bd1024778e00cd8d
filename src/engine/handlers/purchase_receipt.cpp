// Goods that arrive against a purchase order are an ordinary delivery, and a receipt that ties it to the
// order.
#include <algorithm>

#include "engine/stock/goods_received.h"
#include "engine/stock/purchasing_guards.h"
#include "engine/stock/stock_guards.h"
#include "queries/purchasing.h"

namespace tessaron::engine {
namespace {

// Only an issued order without an owner scope, in the venue's present currency, can take goods.
// The currency is compared because the delivery's costs go into the stock ledger.
Result<> require_receivable(db::Connection& db, const PurchaseOrder& order) {
  if (order.status != PurchaseStatus::Issued)
    return illegal_state("receive against an issued purchase order");
  if (order.owner_scope) return illegal_state("managed receiving requires the purchasing sync capability");
  if (TRY(venue_purchasing_currency(db)).is_that_of(order)) return {};
  return invariant("purchase order currency differs from this stock ledger");
}

/// The price may differ from the order's: the ledger gets what was really paid.
Result<> check_delivered_line(db::Connection& db, const PurchaseLine& ordered,
                              const InventoryReceiveLine& delivery) {
  // The unit must be named by its stock unit id alone, and a brand or catalog item beside it is
  // refused. Later steps rely on that id being present.
  if (delivery.unit.stock_unit_id != ordered.stock_unit_id || delivery.unit.brand ||
      delivery.unit.catalog_item_id) {
    return invariant("delivery must name the purchase line's stock unit");
  }
  const auto amounts = amounts_of(delivery);
  if (!amounts.has_valid_quantity() || !amounts.has_valid_costs()) {
    return invariant("invalid delivery quantity or cost");
  }
  TRY(check_purchase_amounts(amounts));
  // Compares with the unit's measure as it is now, since a change after issuing would give the
  // ordered and delivered quantities different meanings.
  if (TRY(queries::stock_unit(db, ordered.stock_unit_id)).measure == ordered.measure) return {};
  return invariant("stock measure differs from the issued order");
}

// Turns the request into an ordinary delivery, matching each row to its purchase line by id. One
// bad row refuses the whole delivery.
Result<InventoryReceivePayload> delivery_against(db::Connection& db, const PurchaseOrder& order,
                                                 const PurchaseReceive& request) {
  InventoryReceivePayload delivery{.reference = request.reference};
  // Starts from what earlier deliveries brought, so the limit applies to the order as a whole.
  auto delivered_milli = TRY(queries::delivered_by_line(db, order.id));
  for (const auto& line : request.lines) {
    const auto ordered = std::ranges::find(order.lines, line.purchase_line_id, &PurchaseLine::id);
    if (ordered == order.lines.end()) return invariant("no such purchase line");
    TRY(check_delivered_line(db, *ordered, line.delivery));
    // The sum grows row by row, so two rows for the same purchase line count together. With 10000
    // ordered and 6000 delivered before, a row of 3000 makes 9000 and passes; another of 2000
    // makes 11000 and is refused.
    delivered_milli[ordered->id] += line.delivery.qty_milli;
    if (delivered_milli[ordered->id] > ordered->qty_milli) {
      return invariant("delivery exceeds the outstanding purchase quantity");
    }
    delivery.lines.push_back(line.delivery);
  }
  ShelfForecast shelf(db);
  // One forecast takes the rows in turn, once all of them have matched the order. The id can be
  // dereferenced because check_delivered_line found it equal to the ordered one.
  for (const auto& line : delivery.lines) TRY(shelf.move(*line.unit.stock_unit_id, line.qty_milli));
  return delivery;
}

/// The order itself does not change, so several deliveries can name the same revision.
Result<Drafts> receive_purchase(const Context& context, const Command& command) {
  TRY(require_purchasing_modules(context, Permission::PurchasingRead));
  const auto payload = TRY(decode<PurchaseReceive>(command));
  const auto order =
      TRY(load_order_at_revision(context.db, payload.purchase_order_id, payload.expected_revision));
  TRY(require_receivable(context.db, order));
  const auto delivery = TRY(delivery_against(context.db, order, payload));
  // Reading purchases is enough to get this far; booking goods into stock needs this further
  // check, made before the receipt is built.
  TRY(require_inventory_writer(context));
  const auto received = TRY(receipt_of(context, delivery));

  // Both events are drafted together and share receive_id, which ties the stock movement to the
  // order and to the revision it was received against.
  return drafts(no_order, received,
                PurchaseReceipt{.receive_id = received.receive_id,
                                .purchase_order_id = order.id,
                                .purchase_revision = order.revision,
                                .owner_scope = order.owner_scope,
                                .currency = order.currency,
                                .currency_digits = order.currency_digits,
                                .reference = payload.reference,
                                .lines = payload.lines,
                                .received_by_staff_id = command.staff_id});
}

}  // namespace

Routes purchase_receipt_routes() {
  return {route<PurchaseReceive>(receive_purchase)};
}

}  // namespace tessaron::engine
