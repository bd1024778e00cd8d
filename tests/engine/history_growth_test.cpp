// A till has to be as quick after years as on its first day. SQLite counts what each statement does, so this
// needs no stopwatch: the same day of trading must cost the same, whatever came before it.
#include "projection/event_log.h"
#include "queries/check.h"
#include "queries/customer.h"
#include "queries/external_order.h"
#include "queries/kitchen.h"
#include "queries/order_list.h"
#include "queries/order_view.h"
#include "queries/register.h"
#include "queries/register_close.h"
#include "support/engine/external_order_test.h"

namespace tessaron::test {
namespace {

using json::Array;
using json::Object;

// Holds peaks, not sums: running a statement more often in a day does not raise them. The two
// peaks may come from different runs of the statement.
struct Cost {
  int full_scan_steps = 0;
  int machine_steps = 0;
};

/// The dearest run of each statement.
using Costs = std::map<std::string, Cost, std::less<>>;

// Trades the same day over and over through the engine and the screen queries, with an observer on
// the database for the days that are measured. A statement can only be judged if the day runs it,
// so a new command or screen query belongs in one of the methods below.
class HistoryGrowth : public ExternalOrderTest {
 protected:
  // The settings open paths that a plain sale would skip, such as charges, surcharges, local
  // receipt numbers and the kiosk's hidden sections.
  HistoryGrowth() {
    // With these modules on, the commands below also run the modules' statements, which would
    // otherwise go unmeasured.
    for (const auto* module : {"customers", "reservations", "inventory", "costing", "kiosk"}) {
      set(fmt::format("{}.enabled", module), "true");
    }
    set("charges",
        R"([{"id":"service","label":"Service","basis":"percent","percentBp":1000,"channels":["dine_in"]}])");
    set("payments.methods", R"([{"id":"amex","surcharge":{"basis":"fixed","amountMinor":10}}])");
    set("receipt", R"({"numbering":{"mode":"local"}})");
    set("kiosk.sendAtConfirm", "true");
    set("kiosk.hidden", R"({"categories":["house/closed"],"items":["house/bag"]})");
    // Seven objects joined by commas, none before day 0. Closing at 02:00 lies after midnight, so
    // the hours reach into the next day.
    std::string week;
    for (int day = 0; day < 7; ++day)
      week += fmt::format(R"({}{{"day":{},"open":"08:00","close":"02:00"}})", day ? "," : "", day);
    set("kiosk.hours", "[" + week + "]");
    // 500 beers at 90 each, received once, so that the sales draw on stock that has a cost.
    submit("inventory.receive",
           R"({"lines":[{"brand":"house","catalogItemId":"beer","qtyMilli":500000,"unitCostMinor":90}]})");
  }

  /// What the screens of a till and a kitchen read again after every event.
  void read_screens(const std::string& order) {
    // The day is taken from the order itself, so the day's lists are read for the business date
    // that the order was booked on.
    const auto today = rows("SELECT business_date FROM orders WHERE id = ?1", order);
    must(queries::order_view(db(), order));
    must(queries::order_checks_view(db(), order));
    must(queries::even_split_amounts(db(), order, 3));
    must(projection::order_event_history(db(), order));
    must(queries::order_tickets(db(), order));
    must(queries::split_family(db(), order));
    must(queries::orders_of_business_date(db(), today, true));
    must(queries::kds_tickets_of_day(db(), today, std::nullopt, false));
    must(queries::open_register_view(db()));
    must(queries::count_open_orders(db()));
  }

  std::string seat_a_regular() {
    const auto customer = made(
        submit("customer.create", R"({"fields":{"kind":"individual","displayName":"Nino"}})"), "customerId");
    // The date is fixed while the clock moves on, so the bookings of all days pile up on one table
    // and one evening. A lookup by table or time meets more rows each day.
    const auto booking =
        made(submit("reservation.create", R"({"fields":{"partyName":"Nino","startsAt":"2026-03-10T19:00",
                                              "durationMin":90,"resources":[["table","t1"]]}})"),
             "reservationId");
    auto order = open_order();
    submit("reservation.seat", Object{{"reservationId", booking}, {"orderId", order}});
    submit("order.assign_customer", Object{{"orderId", order}, {"customerId", customer}});
    return order;
  }

  // The order must have exactly one ticket: `rows` would join several ids into one text, and no
  // ticket would match it.
  void cook(const std::string& order) {
    send(order);
    read_screens(order);
    const auto ticket = rows("SELECT id FROM kds_tickets WHERE order_id = ?1", order);
    // The ticket goes through its states one step at a time, up to "served".
    for (const auto* state : {"in_progress", "ready", "served"}) {
      submit("ticket.bump", Object{{"ticketId", ticket}, {"to", state}});
    }
  }

  // One order that meets as many commands as it can: a booking, a customer, changes before and
  // after the kitchen, two checks, a surcharge, a tip, a refund and a return.
  void sell_at_a_table() {
    const auto order = seat_a_regular();
    const auto burger = add(order, "burger", 1, with_cheese);
    const auto beers = add(order, "beer");
    const auto olives = add(order, "olives", 1, R"({"qtyMilli":250})");
    const auto mint = add(order, "mint");
    submit("item.set_qty", Object{{"orderItemId", beers}, {"qty", 2}});
    // This mint goes before the order is sent, so it can simply be removed. The other mint has
    // reached the kitchen by the time it is voided, with a manager's approval.
    submit("item.remove", Object{{"orderItemId", add(order, "mint", 1, R"({"note":"by mistake"})")}});
    discount(order, burger, 250);
    cook(order);
    submit("item.comp", Object{{"orderItemId", olives}, {"reason", "x"}});
    submit("item.void",
           Object{{"orderItemId", mint}, {"reason", "x"}, {"approval", parsed(approval_by("manager"))}});

    const auto checks = split_into_checks(order, R"([{"amountMinor":1200},{"amountMinor":1000}])");
    // 1210 is the check of 1200 plus the fixed amex surcharge of 10 from the settings.
    const auto card =
        made(pay_by(order, "card", 1210,
                    Object{{"checkId", checks[0]}, {"methodId", "amex"}, {"surchargeMinor", 10}}),
             "tenderId");
    // Read between the two payments, so that the screens also meet an order with one check paid
    // and one open.
    read_screens(order);
    // More cash than the check's 1000, so that change is due.
    pay_by(order, "cash", 2000, Object{{"checkId", checks[1]}});
    submit("receipt.record_print", Object{{"orderId", order}, {"kind", "original"}});
    submit("drawer.record_open", R"({"trigger":"cash_tender"})");
    submit("tender.add_tip", Object{{"tenderId", card}, {"amountMinor", 100}});
    submit("refund.apply", Object{{"originalTenderId", card}, {"amountMinor", 100}, {"reason", "x"}});
    // One of the two beers comes back, and 450 goes to the card that paid the first check. With
    // the refund of 100 before it, 550 of that card's payment is returned.
    submit("return.apply", Object{{"orderId", order},
                                  {"lines", Array{Array{beers, 1000, true}}},
                                  {"refunds", Array{Array{card, 450}}},
                                  {"reason", "x"}});
  }

  // Splits the same order twice, by lines and then by amount, with the split undone in between.
  void sell_in_two_orders() {
    const auto order = open_order();
    // Both halves name the same line with a quantity of 1, which together use up its 2 beers.
    const Object one_beer{{"lines", Array{Object{{"orderItemId", add(order, "beer", 2)}, {"qty", 1}}}}};
    const json::Value halves = Array{one_beer, one_beer};
    cook(order);
    split_into_orders(order, halves);
    submit("order.unsplit_orders", Object{{"orderId", order}});
    // The parts add up to 990: two beers at 450 make 900, and the service charge of 10 percent
    // adds 90.
    for (const auto& part : split_into_orders(order, R"([{"amountMinor":495},{"amountMinor":495}])")) {
      read_screens(part);
      pay_by(part, "card", 495);
    }
  }

  // Corrections and losses: a split line, a transfer, a removed charge, a reopened order that is
  // written off, a voided order and a closed one.
  void put_things_right() {
    // Shared by the commands that need a reason and a manager's approval; `with` adds the order to
    // it.
    const Object approved{{"reason", "x"}, {"approval", parsed(approval_by("manager"))}};
    const auto order = open_order();
    const Object on_order{{"orderId", order}};
    submit("item.split", Object{{"orderItemId", add(order, "burger", 2)}, {"qty", 1}});
    submit("order.update", with(on_order, R"({"guestCount":2})"));
    submit("order.transfer", Object{{"orderIds", Array{order}}, {"toStaffId", "waiter"}});
    submit("order.remove_charge", with(with(on_order, approved), R"({"chargeId":"service"})"));
    cook(order);
    // The amount has no service charge in it, because the charge was removed above.
    pay_by(order, "card", 2400);
    submit("order.reopen", with(on_order, approved));
    // The beer comes after the payment, so the reopened order owes something again for the
    // write-off to take.
    add(order, "beer");
    submit("order.write_off", with(on_order, approved));

    const auto walked_away = bill(100);
    send(walked_away);
    submit("order.void", with(Object{{"orderId", walked_away}}, approved));
    submit("order.close", Object{{"orderId", bill(100)}});
  }

  void sell_through_a_platform() {
    // The clock's time serves as the order's id. It is new each day because the day ends by moving
    // the clock, and the two further orders add a suffix to it.
    const auto id = timestamp(clock.now());
    receive(id, Object{{"scheduledFor", timestamp(clock.now() + std::chrono::hours(2))}});
    // The boards are read while the order is still waiting, and the live board again after it is
    // completed.
    must(queries::pending_external_orders(db(), false));
    must(queries::live_external_orders(db()));
    const auto order = made(submit("external_order.accept", about(id)), "localOrderId");
    submit("external_order.courier_assign", about(id, R"({"courierName":"Gio"})"));
    submit("external_order.pick_update", about(id, R"({"packed":[["l1",1]]})"));
    sync(id, "ready");
    sync(id, "picked_up");
    pay_by(order, "card", 1300);
    must(queries::external_order_of_local_order(db(), order));
    sync(id, "completed");
    must(queries::live_external_orders(db()));
    // The history tab's read of its day, and a page of every order: one that the orders before fill.
    must(queries::history_external_orders(
        db(), {.since = timestamp(clock.now() - std::chrono::hours(24)), .limit = 100}));
    must(queries::history_external_orders(db(), {.limit = 2}));
    submit("external_order.redact", about(id));

    // Pre-orders that the venue turns down or the platform calls off must not stay in the board's way.
    const auto later = Object{{"scheduledFor", timestamp(clock.now() + std::chrono::hours(3))}};
    receive(id + "-turned-down", later);
    submit("external_order.reject", about(id + "-turned-down", R"({"reason":"closing"})"));
    receive(id + "-called-off", later);
    // This one is accepted and sent first, so the platform's cancel meets an order that the
    // kitchen already has.
    send(made(submit("external_order.accept", about(id + "-called-off")), "localOrderId"));
    submit("external_order.cancel", about(id + "-called-off", R"({"reason":"no courier"})"));
  }

  /// The till's smaller touches, each of which has to stay as quick as the rest.
  void look_after_a_table() {
    const auto customer = made(
        submit("customer.create", R"({"fields":{"kind":"individual","displayName":"Eka"}})"), "customerId");
    submit("customer.update",
           Object{{"customerId", customer}, {"fields", parsed(R"({"kind":"individual","displayName":"Eka",
                                                          "phone":"+995 555 01"})")}});
    // Always the same table and hour. Each booking is completed, cancelled or marked as a no-show
    // before the next one is made, and the first also gives up its table in the update.
    const auto book = [&] {
      return made(submit("reservation.create", R"({"fields":{"partyName":"Eka","startsAt":"2026-03-10T20:00",
                                                   "durationMin":60,"resources":[["table","t2"]]}})"),
                  "reservationId");
    };
    const auto booking = book();
    submit("reservation.update", Object{{"reservationId", booking},
                                        {"fields", parsed(R"({"partyName":"Eka","startsAt":"2026-03-10T21:00",
                                                             "durationMin":60,"resources":[]})")}});
    submit("reservation.complete", Object{{"reservationId", booking}});
    submit("reservation.cancel", Object{{"reservationId", book()}});
    submit("reservation.no_show", Object{{"reservationId", book()}});

    const auto order = open_order();
    const Object on_order{{"orderId", order}};
    // Assigned and cleared again, so the customer's activity, read further down, is that of
    // someone who no longer has this order.
    submit("order.assign_customer", with(on_order, Object{{"customerId", customer}}));
    submit("order.clear_customer", on_order);
    const auto burger = add(order, "burger", 2);
    submit("item.set_modifiers", with(parsed(with_cheese), Object{{"orderItemId", burger}}));
    submit("item.note", Object{{"orderItemId", burger}, {"note", "well done"}});
    const auto steak = add(order, "steak", 1, R"({"qtyMilli":300000})");
    submit("discount.remove", Object{{"discountId", discount(order, burger, 100)}});
    submit("order.verify_age", with(on_order, R"({"minimumAge":18,"method":"id_document"})"));
    send(order);
    // One ticket is taken if there are several. The commands below look for both the burger and
    // the steak on it.
    const auto ticket = rows("SELECT id FROM kds_tickets WHERE order_id = ?1 LIMIT 1", order);
    const Object on_ticket{{"ticketId", ticket}};
    submit("ticket.bump_item", with(on_ticket, Object{{"orderItemId", burger}, {"to", "ready"}}));
    submit("ticket.revert", with(on_ticket, Object{{"orderItemId", burger}}));
    submit("ticket.reweigh", with(on_ticket, Object{{"orderItemId", steak}, {"qtyMilli", 320000}}));
    const auto flag = made(submit("ticket.flag", with(on_ticket, R"({"reason":"delay"})")), "flagId");
    submit("ticket.flag_clear", Object{{"flagId", flag}});
    submit("order.request_bill", on_order);

    // Read only now, because reweighing the steak from 300000 to 320000 may change what is owed.
    const auto owed = total(order);
    // The first part takes the odd unit: 2501 splits into 1251 and 1250. Two plain halves would
    // come to 2500 and miss one.
    split_into_checks(order, json::Value(Array{Object{{"amountMinor", owed - owed / 2}},
                                               Object{{"amountMinor", owed / 2}}}));
    // The split is undone, so that the card can pay the whole amount on the undivided order.
    submit("order.unsplit", on_order);
    const auto card = made(pay_by(order, "card", owed), "tenderId");
    submit("tender.set_tip", Object{{"tenderId", card}, {"amountMinor", 200}});
    act_as("fiscal-device");
    submit("tender.fiscalize", Object{{"tenderId", card}, {"fiscalReceiptRef", "0042"}});
    // The role stays set until it is changed, so it has to go back to the owner before the
    // commands that follow, today's and the next day's.
    act_as("owner");
    must(queries::query_customer_activity(db(), customer));
    submit("customer.archive", Object{{"customerId", customer}, {"archived", true}});
  }

  /// Every check that a kiosk's commands pass: its hours, its hidden sections, its own orders, the pause.
  void sell_at_a_kiosk() {
    // Goes straight to the engine as a kiosk device and hands back the raw result. Callers wrap it
    // in `must` where it has to succeed; the order tried during the pause has to fail.
    const auto at_kiosk = [&](const char* type, const Payload& payload) {
      return engine->execute(command(type, payload), engine::Caller{"door", DeviceRole::Kiosk});
    };
    const auto start_order = [&] {
      return *must(
                  at_kiosk("order.open", R"({"orderType":"take_away","channel":"takeaway","brand":"house"})"))
                  .events[0]
                  .order_id;
    };
    // Adds a soup on every call and returns its line, so the two uses below each bring their own:
    // the first is raised to 2, the second is removed.
    const auto line_of = [&](const std::string& order) {
      return made(must(at_kiosk("item.add", entry(order, "soup"))).events, "orderItemId");
    };
    const auto order = start_order();
    must(at_kiosk("item.set_qty", Object{{"orderItemId", line_of(order)}, {"qty", 2}}));
    must(at_kiosk("item.remove", Object{{"orderItemId", line_of(order)}}));
    must(at_kiosk("order.send", Object{{"orderId", order}}));
    must(at_kiosk("order.void", Object{{"orderId", start_order()}, {"reason", "kiosk_abandoned"}}));
    // Pays for the two soups that are left. The service charge is limited to "dine_in", so this
    // takeaway order has none.
    pay_by(order, "card", 600);

    submit("kiosk.pause", R"({"reason":"rush"})");
    EXPECT_FALSE(at_kiosk("order.open", R"({"orderType":"take_away","channel":"takeaway","brand":"house"})"));
    // Needed for the days to come: a kiosk still paused would refuse the next day's first order,
    // and `start_order` requires success.
    submit("kiosk.resume");
    must(at_kiosk("kiosk.maintenance",
                  Object{{"action", "unlocked"}, {"occurredAt", timestamp(clock.now())}}));
  }

  // The register is opened first and closed last around all sales. The clock moves on only after
  // that, so one whole run falls before the step to the next day.
  void trade_for_a_day() {
    open_register();
    sell_at_a_table();
    sell_in_two_orders();
    sell_through_a_platform();
    sell_at_a_kiosk();
    look_after_a_table();
    put_things_right();
    submit("cash.move", R"({"kind":"drop","amountMinor":1000,"reason":"safe"})");
    submit("register.close", R"({"countedMinor":0})");
    clock.advance(std::chrono::days(1));
  }

  // Returns the peak costs of one more day, keyed by the statement's text. It also adds that day
  // to the history, as a plain `trade_for_a_day` does.
  Costs costs_of_a_day() {
    // Shared, because the observer outlives this call when a command fails.
    const auto costs = std::make_shared<Costs>();
    db().observe([costs](const db::StatementCost& run) {
      // The first run of a statement creates an entry of zeros, and the lines below raise it. The
      // text is copied into the key, so the entry does not depend on the run's own data.
      auto& dearest = (*costs)[std::string(run.sql)];
      dearest.full_scan_steps = std::max(dearest.full_scan_steps, run.full_scan_steps);
      dearest.machine_steps = std::max(dearest.machine_steps, run.machine_steps);
    });
    trade_for_a_day();
    // Stops the counting, so the days traded between two measurements do not end up in either
    // result.
    db().observe(nullptr);
    return *costs;
  }
};

// Compares day 2 with day 15, which have 1 and 14 days of history before them.
TEST_F(HistoryGrowth, NoStatementOfASaleScansWhatGrows) {
  constexpr int days_between = 12;
  // An unmeasured first day, so that the early measurement already finds rows from a day before.
  // Against empty tables it would be too cheap to compare with.
  trade_for_a_day();
  const auto early = costs_of_a_day();
  for (int day = 0; day < days_between; ++day) trade_for_a_day();
  const auto late = costs_of_a_day();

  // An observer that saw nothing would leave the loop below empty, and the test would pass without
  // checking anything.
  ASSERT_GT(late.size(), 50) << "the observer misses statements";
  for (const auto& [sql, cost] : late) {
    // `at` throws for a statement that the early day did not run, which fails the test. The SQL
    // text therefore has to be the same every day, with ids and dates bound as parameters and not
    // written into it.
    const auto& before = early.at(sql);
    // No slack here: one more full-scan step than on the early day is a failure.
    EXPECT_LE(cost.full_scan_steps, before.full_scan_steps) << sql;
    // Walking an index range is no full scan, but it too takes several steps for each row of each day.
    EXPECT_LT(cost.machine_steps, before.machine_steps + days_between) << sql;
  }
}

}  // namespace
}  // namespace tessaron::test
