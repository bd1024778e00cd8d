/*
 * Decides whether a command sent by a kiosk may go on, by reading the database and answering with
 * success or a refusal. Maintenance aside, the venue's switch is tested first, then a rule is
 * picked by the command's type and run with the kiosk settings. Pause and opening hours are tested
 * when an order is opened, so one already begun can still be filled, sent or voided after closing
 * time. The rules for an existing order share one test of ownership, which fails once a tender or
 * a kitchen ticket is attached.
 */
#include "engine/kiosk/kiosk_rules.h"

#include <algorithm>

#include "config/catalog_document.h"
#include "config/catalog_item.h"
#include "config/kiosk.h"
#include "engine/register/takings.h"
#include "model/device_role.h"
#include "model/kiosk_maintenance.h"
#include "model/kitchen.h"
#include "model/line.h"
#include "model/order.h"
#include "model/tender.h"
#include "queries/business_date.h"
#include "queries/kiosk_pause.h"

namespace tessaron::engine {
namespace {

/// Holds for an order `o` that the kiosk ?1 opened, given the opening's type as ?2 and the kiosk's actor as
/// ?3. The index is named because those on the device and on the actor fit too, and grow with history.
constexpr std::string_view opened_at_kiosk = R"sql(
    EXISTS (SELECT 1 FROM order_events INDEXED BY idx_order_events_order
             WHERE order_id = o.id AND type = ?2 AND device_id = ?1 AND actor_staff_id = ?3))sql";
// Bound as ?3, so an order that a member of staff opened on the same device does not count as the
// kiosk's own.
constexpr auto kiosk_actor = json::wire_name(DeviceActor::Kiosk);

Result<> check_kiosk_own_order(db::Connection& db, std::string_view order_id, std::string_view device_id) {
  // No row means that the order does not exist, which passes; a row holding false means that it
  // was opened elsewhere or by another actor, which is refused. The order's id is ?4 because the
  // shared condition already uses ?1 to ?3.
  const auto is_own =
      TRY(db.maybe<bool>(fmt::format("SELECT {} FROM orders o WHERE o.id = ?4", opened_at_kiosk), device_id,
                         OrderOpenedPayload::type, kiosk_actor, order_id));
  if (!is_own.has_value()) return {};
  if (!*is_own) return forbidden("this order was not opened at this kiosk");
  if (TRY(order_has_tenders(db, order_id))) {
    return forbidden("this order has been paid toward — the counter looks after it now");
  }
  // Looks for the firing in the log, not for the ticket's present state, so the order stays out of
  // the kiosk's reach however far the kitchen has got.
  if (TRY(db.exists("SELECT 1 FROM order_events WHERE order_id = ?1 AND type = ?2", order_id,
                    TicketFiredPayload::type))) {
    return forbidden("this order is with the kitchen — the counter looks after it now");
  }
  return {};
}

// An order leaves the count when its status is no longer open or when it has its first tender,
// even one for part of the bill.
Result<i64> count_open_unpaid_kiosk_orders(db::Connection& db, std::string_view device_id) {
  return db.one<i64>(fmt::format(R"sql(
    SELECT COUNT(*) FROM orders o
     WHERE o.status = 'open' AND {} AND NOT EXISTS (SELECT 1 FROM tenders WHERE order_id = o.id))sql",
                                 opened_at_kiosk),
                     device_id, OrderOpenedPayload::type, kiosk_actor);
}

// The closing minute itself is outside. Hours from 1080 to 120 pass midnight, so minutes 1100 and
// 60 are covered and 600 is not; both parts are compared with the one weekday that the hours name.
bool covers(const KioskHours& hours, queries::WeekdayAndMinute moment) {
  if (hours.day != moment.weekday) return false;
  const bool has_opened = moment.minute >= hours.open_minute;
  const bool has_not_closed = moment.minute < hours.close_minute;
  // Equal minutes count as passing midnight too: 600 to 600 covers the whole day, since every
  // minute is either before 600 or not.
  const bool passes_midnight = hours.open_minute >= hours.close_minute;
  return passes_midnight ? has_opened || has_not_closed : has_opened && has_not_closed;
}

/// A guest who began within the last idle period still gets their order.
Result<bool> kiosk_open_now(const Context& context, const KioskConfig& kiosk) {
  if (kiosk.hours.empty()) return true;

  const auto rule = TRY(queries::business_date_rule(context.db));
  const auto open_at = [&](Instant time) {
    const auto moment = queries::kiosk_weekday_and_minute(rule, time);
    return std::ranges::any_of(kiosk.hours, [&](const auto& hours) { return covers(hours, moment); });
  };
  // The setting has no upper bound, and the clock's arithmetic has.
  const auto grace = std::chrono::seconds(std::min<i64>(kiosk.idle_seconds, INT32_MAX));
  // With closing at minute 1320 and 120 idle seconds, 22:01 still passes because 21:59 was open,
  // while 22:02 looks back to 22:00 and fails.
  return open_at(context.now) || open_at(context.now - grace);
}

Result<> require_serving(const Context& context, const KioskConfig& kiosk) {
  if (TRY(queries::kiosks_are_paused(context.db))) {
    return with_reason(forbidden("the kiosks are paused — please order at the counter"),
                       RefusalReason::KioskPaused);
  }
  if (!TRY(kiosk_open_now(context, kiosk))) {
    return with_reason(forbidden("the kiosk is closed now — please order at the counter"),
                       RefusalReason::KioskClosed);
  }
  return {};
}

// Only these two pairs pass, so an order type outside them is refused even where the venue's
// settings list it.
bool has_own_channel(const OrderOpenPayload& order) {
  return (order.order_type == OrderKind::DineIn && order.channel == Channel::DineIn) ||
         (order.order_type == OrderKind::TakeAway && order.channel == Channel::Takeaway);
}

Result<> check_open(const Context& context, const KioskConfig& kiosk, const Command& command) {
  TRY(require_serving(context, kiosk));
  const auto order = TRY(decode<OrderOpenPayload>(command));
  if (order.seating.table_id)
    return forbidden("a kiosk knows no table — a dine-in kiosk order is called by its number");
  if (order.seating.tab_name) return forbidden("a kiosk order carries no name — it is called by its number");
  if (order.reservation_id) return forbidden("a booking is seated at the counter, not at a kiosk");
  if (std::ranges::count(kiosk.order_types, order.order_type) == 0) {
    return forbidden("this kiosk does not sell {} orders", json::wire_name<OrderKind>(order.order_type));
  }
  if (!has_own_channel(order)) return forbidden("a kiosk order's channel is its order type's");
  // The order being opened is not in the count yet, hence >=: with a limit of 3, two unpaid orders
  // let a third open, and three refuse a fourth.
  if (TRY(count_open_unpaid_kiosk_orders(context.db, command.device_id)) >= kiosk.max_open_unpaid) {
    return with_reason(illegal_state("Please pay for your earlier orders at the counter first"),
                       RefusalReason::KioskUnpaidCap);
  }
  return {};
}

/// A hidden category hides everything under it, at any depth.
Result<bool> kiosk_hidden_contains(db::Connection& db, const KioskHidden& hidden, const ItemAddPayload& line,
                                   std::string_view section_id) {
  // Hidden entries are written as brand/id, so hiding an id under one brand does not touch the
  // same id under another.
  const auto names = [&](const std::vector<std::string>& keys, std::string_view id) {
    return std::ranges::count(keys, fmt::format("{}/{}", line.brand, id)) > 0;
  };
  if (names(hidden.items, line.catalog_item_id)) return true;
  if (hidden.categories.empty()) return false;

  const auto path = TRY(config::brand_catalog_sections(db, line.brand, section_id));
  return std::ranges::any_of(path, [&](const auto& section) { return names(hidden.categories, section); });
}

Result<> check_add(const Context& context, const KioskConfig& kiosk, const Command& command) {
  const auto line = TRY(decode<ItemAddPayload>(command));
  TRY(check_kiosk_own_order(context.db, line.order_id, command.device_id));
  if (line.label_price_minor)
    return forbidden("a kiosk sells at the catalog's price — it sends no label price");

  const auto item = TRY(config::load_catalog_item(context.db, line.brand, line.catalog_item_id)).item;
  if (!item) return {};
  if (item->age_restricted) return forbidden("this item is only sold at the counter");
  if (!item->active) return forbidden("this item is not on sale");
  if (TRY(kiosk_hidden_contains(context.db, kiosk.hidden, line, item->section_id))) {
    return forbidden("this item is not sold at the kiosk");
  }
  return {};
}

// Serves removal and change of quantity alike. The command names a line and no order, so the order
// is looked up before its ownership can be tested.
Result<> check_line_change(const Context& context, const KioskConfig&, const Command& command) {
  // The handler also reads the array form, in which the line comes first.
  const auto& line_id = command.payload.array() ? command.payload[0] : command.payload["orderItemId"];
  const auto order_id = TRY(
      context.db.maybe<std::string>("SELECT order_id FROM order_items WHERE id = ?1", line_id.string_or()));
  if (!order_id) return {};
  return check_kiosk_own_order(context.db, *order_id, command.device_id);
}

Result<> check_send(const Context& context, const KioskConfig& kiosk, const Command& command) {
  // Comes before send_at_confirm, so a venue set to payment at the kiosk is refused here whatever
  // that setting says.
  if (kiosk.payment == KioskPayment::Kiosk) {
    return with_reason(
        forbidden(
            "paying at the kiosk is not available here, so the counter sends this order once it is paid"),
        RefusalReason::KioskPaymentUnavailable);
  }
  if (!kiosk.send_at_confirm) {
    return forbidden("at this venue the counter sends a kiosk order to the kitchen once it is paid");
  }
  const auto payload = TRY(decode<OrderSendPayload>(command));
  return check_kiosk_own_order(context.db, payload.order_id, command.device_id);
}

Result<> check_void(const Context& context, const KioskConfig&, const Command& command) {
  const auto payload = TRY(decode<OrderVoidPayload>(command));
  if (payload.reason != "kiosk_abandoned" && payload.reason != "kiosk_declined") {
    return forbidden("a kiosk voids with kiosk_abandoned or kiosk_declined only");
  }
  if (payload.approval) return forbidden("a kiosk asks nobody for approval");
  // With this, an order that has a tender or a fired ticket cannot be voided from the kiosk,
  // whatever the reason given.
  return check_kiosk_own_order(context.db, payload.order_id, command.device_id);
}

using Rule = Result<> (*)(const Context&, const KioskConfig&, const Command&);

/// The rule of a command with which a kiosk takes orders. Any other is refused.
Result<Rule> rule_for(std::string_view type) {
  if (type == OrderOpenPayload::type) return check_open;
  if (type == ItemAddPayload::type) return check_add;
  if (type == ItemRemovePayload::type || type == ItemSetQtyPayload::type) return check_line_change;
  if (type == OrderSendPayload::type) return check_send;
  if (type == OrderVoidPayload::type) return check_void;
  // A command type added to the program stays refused here until it is given a rule above.
  return refuse_from_kiosk(type);
}

}  // namespace

Failure refuse_from_kiosk(std::string_view type) {
  if (type == TenderApplyPayload::type) {
    return with_reason(
        forbidden("paying at the kiosk is not available here — no terminal this kiosk owns has an "
                  "automatic driver; the guest pays at the counter"),
        RefusalReason::KioskPaymentUnavailable);
  }
  return forbidden(
      "a kiosk may open, fill, send and void its own order, and nothing else — {} is the counter's", type);
}

Result<> check_kiosk_order_command(const Context& context, const Command& command) {
  // Passes before the settings are read, so maintenance is not held up by a kiosk that is switched
  // off.
  if (command.type == KioskMaintenancePayload::type) return {};

  const auto kiosk = TRY(config::load_kiosk_config(context.db));
  // While the kiosk is off, every other type gets this refusal, even the voiding of an order
  // already begun, because the rule is picked afterwards.
  if (!kiosk.enabled) {
    return with_reason(forbidden("the kiosk is switched off at this venue — please order at the counter"),
                       RefusalReason::KioskOff);
  }
  const auto rule = TRY(rule_for(command.type));
  return rule(context, kiosk, command);
}

}  // namespace tessaron::engine
