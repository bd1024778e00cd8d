/*
 * Attaches a customer to an open order or takes one off, and works out what this does to VAT and
 * prices. Both handlers go through the same two steps: restamp_vat finds new stamps for the live
 * lines if the exemption flips, and reselect_price_list looks for another list while the order has
 * no lines. The results travel in a single drafted event, so a refusal in either step leaves
 * customer, VAT and price list as they were.
 */
#include "model/order_customer.h"

#include "config/prices.h"
#include "engine/core/approvals.h"
#include "engine/core/guards.h"
#include "engine/core/handler.h"
#include "engine/order/customer_assignment.h"
#include "engine/register/takings.h"

namespace tessaron::engine {
namespace {

/// The new VAT stamps of an order's live lines when its exemption changes, and none when it does not.
/// An exempt line remembers its own rate, to get it back.
Result<std::vector<RestampedLine>> restamp_vat(db::Connection& db, const std::string& order_id, bool exempt) {
  // This exit lets customers change after a payment as long as the exemption stays the same. It
  // also protects the remembered rate: exempting an exempt line again would store its 0 as the
  // rate to return to.
  if (TRY(order_vat_exempt(db, order_id)) == exempt) return {};
  if (TRY(order_has_tenders(db, order_id))) {
    return illegal_state("a payment has been taken — the order's VAT can no longer change");
  }
  // A line at 2000 that becomes exempt gets vat_bp 0 and vat_bp_natural 2000. When the exemption
  // ends it gets 2000 back and vat_bp_natural is NULL again. Voided lines keep their stamps.
  return db.all<RestampedLine>(R"(
      SELECT id AS order_item_id,
             IIF(?2, 0, vat_bp_natural) AS vat_bp, IIF(?2, vat_bp, NULL) AS vat_bp_natural
      FROM order_items WHERE order_id = ?1 AND status != 'voided' ORDER BY created_at, id)",
                               order_id, exempt);
}

/// What of an order chooses its price list, besides its customer.
struct OrderPricing {
  RECORD(OrderPricing);
  FIELD(OrderKind, order_type);
  FIELD(Channel, channel);
  FIELD(std::optional<std::string>, price_list_id);
};

// The flag tells two empty ids apart: without it nothing changes, with it the order is left with
// no price list.
struct PriceListChoice {
  bool reselected = false;
  std::optional<std::string> price_list_id{};
};

/// The price list follows the customer only until the first line has been priced from it.
Result<PriceListChoice> reselect_price_list(const Context& context, const std::string& order_id,
                                            config::PricingContext pricing) {
  // The status is not asked for, so even a voided line fixes the list.
  if (TRY(context.db.exists("SELECT 1 FROM order_items WHERE order_id = ?1", order_id))) return {};
  const auto order = TRY(context.db.select_one<OrderPricing>("FROM orders WHERE id = ?1", order_id));
  // The caller has filled in the customer's side of the context; the order and the clock supply
  // the rest.
  pricing.order_type = json::wire_name(order.order_type);
  pricing.channel = json::wire_name(order.channel);
  pricing.daypart = TRY(config::current_daypart(context.db, context.now));

  const auto bound = TRY(config::bound_price_list(context.db, pricing));
  const auto bound_id = bound ? std::optional(bound->id) : std::nullopt;
  // Two empty ids count as equal, so an order without a list that still matches none reports no
  // change.
  if (bound_id == order.price_list_id) return {};
  return PriceListChoice{.reselected = true, .price_list_id = bound_id};
}

Result<Drafts> assign_order_customer(const Context& context, const Command& command) {
  TRY(require_permission(context, Permission::OrderWrite));
  TRY(require_customers_module(context.db));
  const auto payload = TRY(decode<OrderAssignCustomerPayload>(command));
  TRY(require_open_order(context.db, payload.order_id));
  const auto customer = TRY(load_customer_terms(context.db, payload.customer_id));
  if (customer.archived) return invariant("that customer is archived");

  auto assigned = customer_assignment(payload.customer_id, customer, command.staff_id);
  assigned.restamped_lines = TRY(restamp_vat(context.db, payload.order_id, assigned.vat_exempt));
  const auto prices = TRY(reselect_price_list(
      context, payload.order_id, {.customer_kind = customer.kind, .customer_group = customer.group_id}));
  assigned.price_list_reselected = prices.reselected;
  assigned.price_list_id = prices.price_list_id;
  return drafts(payload.order_id, assigned);
}

/// Works while the module is off, so that switching it off strands no order.
Result<Drafts> clear_order_customer(const Context& context, const Command& command) {
  const auto order_id = TRY(admit_on_open_order<OrderClearCustomerPayload>(context, command)).order_id;
  const auto customer_id = TRY(context.db.maybe<std::string>(
      "SELECT customer_id FROM orders WHERE id = ?1 AND customer_id IS NOT NULL", order_id));
  // The query skips a NULL customer_id, so an empty result covers an order that has no customer.
  if (!customer_id) return invariant("no customer is attached to this order");

  // Without a customer the order counts as not exempt. If it was exempt and a payment has been
  // taken, the customer can therefore not be removed.
  const auto restamped = TRY(restamp_vat(context.db, order_id, false));
  // The empty context carries no customer kind or group, so the list is chosen from the order and
  // the time alone.
  const auto prices = TRY(reselect_price_list(context, order_id, {}));
  return drafts(order_id, OrderCustomerClearedPayload{.customer_id = *customer_id,
                                                      .price_list_reselected = prices.reselected,
                                                      .price_list_id = prices.price_list_id,
                                                      .restamped_lines = restamped,
                                                      .cleared_by_staff_id = command.staff_id});
}

}  // namespace

Routes order_customer_routes() {
  return {route<OrderAssignCustomerPayload>(assign_order_customer),
          route<OrderClearCustomerPayload>(clear_order_customer)};
}

}  // namespace tessaron::engine
