/// Opening an order, and the facts about it that touch neither its lines nor its money.
#include "model/order.h"

#include <set>

#include "base/ids.h"
#include "base/text.h"
#include "config/charges.h"
#include "config/prices.h"
#include "config/tax.h"
#include "db/fill.h"
#include "engine/core/approvals.h"
#include "engine/core/guards.h"
#include "engine/core/handler.h"
#include "engine/core/limits.h"
#include "engine/order/closing.h"
#include "queries/order_number.h"

namespace tessaron::engine {
namespace {

// Any status other than booked refuses the opening, and the message names it.
Result<> require_booked(db::Connection& db, const std::string& reservation_id) {
  const auto status = TRY(reservation_status(db, reservation_id));
  if (status != ReservationStatus::Booked)
    return illegal_state("that reservation is already {}", json::wire_name<ReservationStatus>(status));
  return {};
}

// Copies the definition onto the order with its defaults settled, so the stamp has no open choices
// left for these fields.
StampedCharge stamp_of(const ChargeDef& charge) {
  const bool is_percent = charge.basis == "percent";
  // A definition without a kind does not equal "discount", so it is treated as a charge here just
  // as its stamp says below.
  const bool is_discount = charge.kind == "discount";
  // A stamp carries a percentage or an amount, never both, even if the definition holds the two.
  // The last two flags default to true but are forced to false for a discount, whatever its
  // definition says. A charge that is not a percentage never applies to fixed charges.
  return {
      .charge_id = charge.id,
      .label = charge.label,
      .kind = charge.kind.value_or("charge"),
      .basis = charge.basis,
      .percent_bp = is_percent ? charge.percent_bp : std::nullopt,
      .amount_minor = is_percent ? std::nullopt : charge.amount_minor,
      .applies_to_fixed_charges =
          is_percent && !is_discount && charge.applies_to_fixed_charges.value_or(true),
      .removal_requires_approval = !is_discount && charge.removal_requires_approval.value_or(true),
  };
}

/// An order tells its charges apart by id, so of two with one id only the first is stamped.
Result<std::vector<StampedCharge>> stamp_order_charges(db::Connection& db, Channel channel) {
  std::vector<StampedCharge> stamps;
  std::set<std::string> ids;
  for (const auto& charge : TRY(config::charges_for_channel(db, json::wire_name(channel)))) {
    // The insertion fails for an id already seen, and that is how a repeat is passed over. The
    // stamps keep the configured order.
    if (ids.insert(charge.id).second) stamps.push_back(stamp_of(charge));
  }
  return stamps;
}

// Picks the list from the order type, the channel and the daypart at this moment.
Result<std::optional<std::string>> opening_price_list(const Context& context,
                                                      const OrderOpenPayload& payload) {
  const auto daypart = TRY(config::current_daypart(context.db, context.now));
  const config::PricingContext circumstances{
      .order_type = std::string(json::wire_name(payload.order_type)),
      .channel = std::string(json::wire_name(payload.channel)),
      .daypart = daypart,
  };
  const auto list = TRY(config::bound_price_list(context.db, circumstances));
  // Having no bound list is no failure: the order is opened without one.
  if (!list) return std::nullopt;
  return list->id;
}

// Everything that can refuse comes before the drafts, and what the order needs later is stamped on
// it: number, price list, currency and charges.
Result<Drafts> open_order(const Context& context, const Command& command) {
  TRY(require_permission(context, Permission::OrderWrite));
  auto payload = TRY(decode<OrderOpenPayload>(command));
  // Read ahead of the seating, because a kiosk's order takes its name from it.
  const auto number = TRY(queries::next_order_number(context.db, context.business_date));

  if (payload.order_type == OrderKind::DineIn) {
    // A kiosk's guest has no table yet, and is called by number.
    auto& seating = payload.seating;
    // Replaces any name that was sent, so order number 42 is called as "42". It also satisfies the
    // next check, which a kiosk without a table would fail.
    if (is_actor(command.staff_id, DeviceActor::Kiosk)) seating.tab_name = std::to_string(number);
    if (!seating.table_id && !seating.tab_name) return invariant("dine-in requires tableId or tabName");
  }
  TRY(require_guest_count(payload.seating.guest_count));
  if (payload.reservation_id) TRY(require_booked(context.db, *payload.reservation_id));

  const auto charges = TRY(stamp_order_charges(context.db, payload.channel));
  const auto price_list_id = TRY(opening_price_list(context, payload));
  const auto money = TRY(config::venue_currency(context.db));
  // Filled after the seating was settled, or the name given to a kiosk's order would be missing
  // from the event.
  auto opened = db::fill<OrderOpenedPayload>(payload);
  opened.price_list_id = price_list_id;
  opened.order_number = number;
  opened.currency = money.currency;
  opened.currency_digits = money.digits;
  opened.opened_by_staff_id = command.staff_id;
  opened.charges = charges;
  // The order does not exist yet, so its id is made here.
  return drafts(new_id(), opened);
}

/// Checks are shares of a fixed total, which a charge per guest would move.
Result<> require_checks_unaffected(db::Connection& db, const std::string& order_id, i64 guest_count) {
  // The total moves only if the count differs and a charge per guest is still in force. An order
  // without a count is taken as 1 guest, so setting it to 1 changes nothing and setting it to 2
  // does.
  const bool moves_total = TRY(db.exists(R"sql(
    SELECT 1 FROM orders o JOIN order_charges c ON c.order_id = o.id
     WHERE o.id = ?1 AND COALESCE(o.guest_count, 1) != ?2 AND c.basis = 'fixed_per_guest' AND c.removed = 0)sql",
                                         order_id, guest_count));
  if (!moves_total) return {};
  // Reached only when the total would move. Other changes of the guest count go through with
  // checks present.
  return require_no_checks(db, order_id);
}

// A patch: fields that were not sent are passed on as absent. At least one has to be present.
Result<Drafts> update_order(const Context& context, const Command& command) {
  const auto patch = TRY(admit_on_open_order<OrderUpdatePayload>(context, command));
  const auto& seating = patch.seating;
  TRY(require_guest_count(seating.guest_count));
  if (!seating.table_id && !seating.tab_name && !seating.guest_count && !seating.note && !patch.brand) {
    return invariant("empty patch");
  }
  // The count alone can move money, so a patch that changes just a table, a name, a note or the
  // brand skips this.
  if (seating.guest_count) TRY(require_checks_unaffected(context.db, patch.order_id, *seating.guest_count));

  return drafts(patch.order_id, OrderUpdatedPayload{
                                    .seating = seating,
                                    .brand = patch.brand,
                                    .updated_by_staff_id = command.staff_id,
                                });
}

Result<> require_receiver(db::Connection& db, const std::string& staff_id) {
  if (staff_id.empty()) return invariant("a receiving operator is required");
  // The outer optional tells whether the staff row exists, and the value inside whether that
  // person is active. The two cases get different refusals.
  const auto active = TRY(db.maybe<bool>("SELECT active FROM staff WHERE id = ?1", staff_id));
  if (!active) return not_found("staff {} not found", staff_id);
  if (!*active) return invariant("staff {} is not active", staff_id);
  return {};
}

/// Hands open orders to another operator, as at a change of shift. Those they serve already are passed over.
Result<Drafts> transfer_orders(const Context& context, const Command& command) {
  TRY(require_permission(context, Permission::OrderWrite));
  const auto payload = TRY(decode<OrderTransferPayload>(command));
  if (payload.order_ids.empty()) return invariant("no orders to hand over");
  // Trimmed before it is checked, compared and recorded. A name of blanks alone becomes empty and
  // is refused by require_receiver.
  const auto receiver = trim(payload.to_staff_id);
  TRY(require_receiver(context.db, receiver));

  Drafts events;
  // The views point into payload.order_ids, which outlives the set and is not changed.
  std::set<std::string_view> seen;
  for (const auto& order_id : payload.order_ids) {
    // A repeat refuses the whole hand-over, and so does an order that is not open. No draft leaves
    // this function unless the loop has passed every order.
    if (!seen.insert(order_id).second) return invariant("order {} listed twice", order_id);
    TRY(require_open_order(context.db, order_id));
    // Until an order has been handed over, served_by_staff_id may be null, and whoever opened it
    // counts as serving it.
    const auto server = TRY(context.db.one<std::string>(
        "SELECT COALESCE(served_by_staff_id, opened_by_staff_id) FROM orders WHERE id = ?1", order_id));
    // If one of two orders already belongs to the receiver, the answer is a single event for the
    // other.
    if (server == receiver) continue;

    events.push_back(draft(order_id, OrderTransferredPayload{
                                         .from_staff_id = server,
                                         .to_staff_id = receiver,
                                         .transferred_by_staff_id = command.staff_id,
                                         .reason = non_blank(payload.reason),
                                     }));
  }
  // Every order was passed over, and the caller is told so rather than given an empty success.
  if (events.empty()) return invariant("those orders are already served by that operator");
  return events;
}

// Records the age that was checked and the method, not who the guest is. The lowest minimum
// accepted is 1.
Result<Drafts> verify_order_age(const Context& context, const Command& command) {
  const auto payload = TRY(admit_on_open_order<OrderVerifyAgePayload>(context, command));
  if (payload.minimum_age < 1) return invariant("minimumAge must be positive");
  if (is_blank(payload.method)) return invariant("a verification method is required");

  return drafts(payload.order_id, OrderAgeVerifiedPayload{
                                      .minimum_age = payload.minimum_age,
                                      .method = trim(payload.method),
                                      .verified_by_staff_id = command.staff_id,
                                  });
}

Result<Drafts> request_bill(const Context& context, const Command& command) {
  const auto payload = TRY(admit_on_open_order<OrderRequestBillPayload>(context, command));
  // Settled when the bill is asked for and written into the event, so a later change of the master
  // device does not alter it.
  const bool on_master = TRY(is_master_device(context.db, command));

  return drafts(payload.order_id, OrderBillRequestedPayload{
                                      .requested_by_staff_id = command.staff_id,
                                      .requested_on_device_id = command.device_id,
                                      .requested_on_master = on_master,
                                  });
}

/// Records what a printer has already done, so it asks for no permission and no state of the order.
Result<Drafts> record_receipt_print(const Context& context, const Command& command) {
  const auto payload = TRY(decode<ReceiptRecordPrintPayload>(command));
  // The order merely has to exist. Its state is not looked at, so a print is recorded for a closed
  // order too.
  if (!TRY(context.db.exists("SELECT 1 FROM orders WHERE id = ?1", payload.order_id))) {
    return not_found("order {} not found", payload.order_id);
  }
  // An unknown kind is refused, and the event carries the parsed value instead of the text.
  const auto kind = json::from_wire_name<ReceiptPrint>(payload.kind);
  if (!kind) return invariant("kind must be original or copy");
  return drafts(payload.order_id, ReceiptPrintedPayload{.kind = *kind});
}

}  // namespace

Routes order_routes() {
  // Opening is the one route here that names kiosks as senders. The rest keep the default of
  // route.
  return {
      route<OrderOpenPayload>(open_order, from::terminals | from::kiosks),
      route<OrderUpdatePayload>(update_order),
      route<OrderTransferPayload>(transfer_orders),
      route<OrderVerifyAgePayload>(verify_order_age),
      route<OrderRequestBillPayload>(request_bill),
      route<ReceiptRecordPrintPayload>(record_receipt_print),
  };
}

}  // namespace tessaron::engine
