// A platform order arrives, and becomes a local order or is turned down.
#include <algorithm>

#include "base/ids.h"
#include "base/text.h"
#include "config/tax.h"
#include "engine/core/limits.h"
#include "engine/external_order/external_line.h"
#include "engine/external_order/external_lookup.h"
#include "model/order.h"

namespace tessaron::engine {
namespace {

// A brand on the order covers all its lines, so the lines are looked at only when the order has
// none. Then a single line without a brand is enough to give true. Both the receiving check and
// the building of local lines rely on this.
bool has_line_without_brand(const ExternalOrderReceivePayload& order) {
  return !order.brand && std::ranges::any_of(order.items, [](const auto& item) { return !item.brand; });
}

// Looks at the payload alone and needs no database, so receive_external_order runs it before its
// first query.
Result<> check_basket(const ExternalOrderReceivePayload& order) {
  if (order.items.empty() || order.total_minor < 0) {
    return invariant("external order needs items and a non-negative total");
  }
  for (const auto& item : order.items) {
    if (item.qty < 1 || item.unit_price_minor < 0)
      return invariant("item qty must be positive, prices non-negative");
  }
  for (const auto& item : order.items) {
    if (item.qty > max_line_qty) return invariant("item qty may not exceed {}", max_line_qty);
  }
  if (has_line_without_brand(order)) return invariant("every line needs a brand when the order carries none");
  return {};
}

Result<> check_currency(db::Connection& db, const ExternalOrderReceivePayload& order) {
  // Upper-casing lets "eur" match books kept in "EUR". Only the order's side is converted; the
  // venue's code is compared as config::venue_currency returns it.
  const auto priced_in = non_blank(to_upper(order.currency.value_or("")));
  const auto books_in = TRY(config::venue_currency(db)).currency;
  // Only two known currencies that differ are refused. If either side is missing there is nothing
  // to compare, and the order passes.
  if (!priced_in || !books_in || priced_in == books_in) return {};
  return invariant("order is priced in {}; this venue's books are in {}", *priced_in, *books_in);
}

// Only records the offer. No local order exists until accept_external_order makes one, which is
// why the event is drafted under no_order.
Result<Drafts> receive_external_order(const Context& context, const Command& command) {
  const auto order = TRY(decode<ExternalOrderReceivePayload>(command));
  TRY(check_basket(order));
  // The platform's id identifies the offer, so the same order sent again ends here instead of
  // being recorded twice. This comes before the currency check, so a repeat is reported as a
  // repeat even if its currency would also be refused.
  if (TRY(context.db.exists("SELECT 1 FROM external_orders WHERE id = ?1", order.external_order_id))) {
    return illegal_state("external order already received");
  }
  TRY(check_currency(context.db, order));
  // The command's payload goes into the event as it arrived, not rebuilt from the decoded order.
  // Accepting later reads the received order back through load_received_order.
  return Drafts{draft(no_order, external_order_received_type, command.payload)};
}

/// It goes by the platform's code, so it takes no number, and the venue's own charges do not apply.
Result<OrderOpenedPayload> opening_of(const Context& context, const ExternalOrderReceivePayload& order) {
  // The local order is kept in the venue's currency and digits, not in what the payload says. An
  // order that named no currency passed check_currency and gets the venue's here.
  const auto money = TRY(config::venue_currency(context.db));
  // The tab name is what staff can call the order by: platform "direct" with display code "A12"
  // gives "direct #A12", and without a code just "direct".
  return OrderOpenedPayload{
      .order_type = order.order_type,
      .channel = order.channel,
      .brand = order.brand,
      .seating = {.tab_name = order.display_code ? fmt::format("{} #{}", order.platform, *order.display_code)
                                                 : order.platform},
      .customer_note = order.handover.customer_note,
      .source = order.platform == "direct" ? OrderSource::Online : OrderSource::Platform,
      .external_ref = order.external_order_id,
      .currency = money.currency,
      .currency_digits = money.digits,
      .opened_by_staff_id = context.staff_id,
  };
}

Result<std::vector<ItemAddedPayload>> lines_of(const Context& context,
                                               const ExternalOrderReceivePayload& order) {
  // The order comes from storage here, not from the command that check_basket saw, so the brand
  // rule is tested again before external_line is given an order brand that may be empty.
  if (has_line_without_brand(order)) return invariant("external order has a line with no brand");
  // Worked out once from the whole order and then used for each line, so all lines are priced on
  // the same footing. The first line that fails ends the call, and no partial list is returned.
  const auto pricing = TRY(modifier_pricing_of(order));
  std::vector<ItemAddedPayload> lines;
  for (const auto& item : order.items)
    lines.push_back(TRY(external_line(context, item, order.brand, pricing)));
  return lines;
}

/// Opens the local order and sends it to the kitchen, in one step.
Result<Drafts> accept_external_order(const Context& context, const Command& command) {
  const auto payload = TRY(decode<ExternalOrderAcceptPayload>(command));
  const auto offer = TRY(load_external_order(context.db, payload.external_order_id));
  // Only a pending offer can be accepted, so a second accept, or one after a rejection, stops
  // before anything is built.
  TRY(require_status(offer, ExternalOrderStatus::Pending));
  const auto order = TRY(load_received_order(context.db, offer.id));
  const auto lines = TRY(lines_of(context, order));
  const auto opened = TRY(opening_of(context, order));

  // The local order's id is made once, here. The accepted event, the opening and the fired lines
  // must all use this same id, or the offer would point at an order other than the one opened.
  const ExternalOrderAcceptedPayload accepted{.external_order_id = offer.id,
                                              .local_order_id = new_id(),
                                              .prep_time_minutes = payload.prep_time_minutes,
                                              .accepted_by_staff_id = command.staff_id};
  // The acceptance and the opening are drafted first, and add_and_fire is then handed the same
  // list. Lines need an order that is already open, so keep this order. If firing fails, TRY
  // returns early and none of these drafts leave the handler.
  auto events = drafts(accepted.local_order_id, accepted, opened);
  TRY(add_and_fire(context, accepted.local_order_id, lines, events));
  return events;
}

Result<Drafts> reject_external_order(const Context& context, const Command& command) {
  const auto payload = TRY(decode<ExternalOrderRejectPayload>(command));
  if (is_blank(payload.reason)) return invariant("rejection needs a reason");
  const auto offer = TRY(load_external_order(context.db, payload.external_order_id));
  TRY(require_status(offer, ExternalOrderStatus::Pending));
  // No local order was ever opened for a pending offer, so the event belongs to no_order and names
  // only the platform's order.
  return drafts(no_order, ExternalOrderRejectedPayload{.external_order_id = offer.id,
                                                       .reason = payload.reason,
                                                       .rejected_by_staff_id = command.staff_id});
}

}  // namespace

Routes external_intake_routes() {
  return {route<ExternalOrderReceivePayload>(receive_external_order,
                                             from::terminals | from::kitchen_screens | from::intake),
          route<ExternalOrderAcceptPayload>(accept_external_order, from::intake),
          route<ExternalOrderRejectPayload>(reject_external_order, from::intake)};
}

}  // namespace tessaron::engine
