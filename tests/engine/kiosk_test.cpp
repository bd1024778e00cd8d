/*
 * Checks what an ordering kiosk may do, by sending commands as a device with the kiosk role and
 * comparing the whole outcome text. The fixture switches kiosks on, and `at_kiosk` carries each
 * kiosk command to the engine under a device id, `door` unless a test names another. Staff
 * commands go through `submit` and `refusal` instead, so one test can act from both sides of the
 * counter. Orders and settings last through a test, which makes the order of steps matter where a
 * pause, a payment or a send changes what comes next.
 */
#include "engine/admin/kiosk_device.h"
#include "support/engine/till_test.h"

namespace tessaron::test {
namespace {

using json::Object;

class Kiosk : public TillTest {
 protected:
  // Runs before each test body, so tests about a switched-off kiosk have to turn the setting back
  // themselves.
  Kiosk() { set("kiosk.enabled", "true"); }

  // The caller's device and role are passed beside the command, not in its payload. Ownership of
  // an order and the maintenance records rest on this id.
  Result<engine::Execution> at_kiosk(std::string type, Payload payload, std::string device_id = "door") {
    return engine->execute(command(std::move(type), std::move(payload)),
                           engine::Caller{std::move(device_id), DeviceRole::Kiosk});
  }

  /// As `refusal_of`, with the reason in brackets where there is one.
  std::string outcome(std::string type, Payload payload, std::string device_id = "door") {
    const auto result = at_kiosk(std::move(type), std::move(payload), std::move(device_id));
    // An accepted command and a refusal without a reason code both use the plain text. This check
    // also has to come before the reason is read, as an accepted result has no error to look into.
    if (result || !result.error().reason) return refusal_of(result);
    return fmt::format("{} [{}]", refusal_of(result), json::wire_name(*result.error().reason));
  }

  // Requires the opening to succeed and takes the order's id from the first event.
  std::string start_order(std::string device_id = "door") {
    return *must(at_kiosk("order.open", take_away, std::move(device_id))).events.front().order_id;
  }

  // The smallest opening the tests use. Cases lay other members over it, and where only the order
  // type or only the channel is replaced, the two no longer match.
  static constexpr auto take_away = R"({"orderType":"take_away","channel":"takeaway","brand":"house"})";
};

TEST_F(Kiosk, TakesNoOrdersWhileOffOrPaused) {
  // Opened before the pause, because a pause stops new orders only: this guest can still add a
  // soup below. Switching the kiosk off stops that too.
  const auto begun = start_order();
  EXPECT_EQ(refusal("kiosk.resume"), "ILLEGAL_STATE: the kiosks are not paused");
  submit("kiosk.pause", R"({"reason":" rush "})");
  EXPECT_EQ(refusal("kiosk.pause"), "ILLEGAL_STATE: the kiosks are already paused");
  EXPECT_EQ(rows("SELECT paused, reason, changed_by_staff_id FROM kiosk_pause"), "1|rush|owner");
  EXPECT_EQ(outcome("order.open", take_away),
            "FORBIDDEN: the kiosks are paused — please order at the counter [kiosk_paused]");
  EXPECT_EQ(outcome("item.add", entry(begun, "soup")), "(accepted)");

  act_as("waiter");
  submit("kiosk.resume");
  // Resuming overwrites the same row: the reason is cleared and the waiter replaces the owner as
  // the one who changed it.
  EXPECT_EQ(rows("SELECT paused, reason, changed_by_staff_id FROM kiosk_pause"), "0|NULL|waiter");
  EXPECT_EQ(outcome("order.open", take_away), "(accepted)");

  set("kiosk.enabled", "false");
  EXPECT_EQ(outcome("item.add", entry(begun, "soup")),
            "FORBIDDEN: the kiosk is switched off at this venue — please order at the counter [kiosk_off]");
}

TEST_F(Kiosk, IsPausedBySomeoneWhoMayTakeOrdersAndTheRowShowsTheLastWord) {
  act_as("stranger");
  EXPECT_EQ(refusal("kiosk.pause"), "FORBIDDEN: this account may not order.write");
  EXPECT_EQ(refusal("kiosk.resume"), "FORBIDDEN: this account may not order.write");
  act_as("owner");
  EXPECT_EQ(refusal("kiosk.pause", R"({"reason":7})"),
            "INVARIANT: invalid kiosk.pause payload: invalid type: integer `7`, expected a string");
  // One character over the limit of 4000.
  EXPECT_EQ(refusal("kiosk.pause", json::Object{{"reason", std::string(4001, 'x')}}),
            "INVARIANT: invalid kiosk.pause payload: `reason` is over 4000 characters");

  // A reason of blanks is left out of the event altogether, so the payload holds just the staff id
  // and the row shows NULL.
  EXPECT_EQ(submit("kiosk.pause", R"({"reason":"   "})").front().payload, parsed(R"({"byStaffId":"owner"})"));
  EXPECT_EQ(rows("SELECT paused, reason FROM kiosk_pause"), "1|NULL");
  act_as("waiter");
  submit("kiosk.resume");
  act_as("manager");
  submit("kiosk.pause", R"({"reason":"deep clean"})");
  // Three changes by three people leave one row, which holds the last of them.
  EXPECT_EQ(rows("SELECT paused, reason, changed_by_staff_id FROM kiosk_pause"), "1|deep clean|manager");
}

TEST_F(Kiosk, KeepsItsOwnHours) {
  set("kiosk.hours",
      R"([{"day":0,"open":"22:00","close":"02:00"},{"day":2,"open":"09:00","close":"18:00"}])");
  // Day 0 is Monday and day 2 Wednesday, so Tuesday noon is closed for want of an entry. Monday's
  // hours run past midnight, which makes 01:59 on Tuesday still part of Monday. On Wednesday an
  // order is accepted a minute after closing time and refused 91 seconds after it.
  const std::pair<const char*, bool> moments[] = {
      {"2026-03-16T01:00:00Z", false},  // Monday by the calendar, but still Sunday's business.
      {"2026-03-16T21:59:00Z", false}, {"2026-03-16T22:00:00Z", true}, {"2026-03-17T01:59:00Z", true},
      {"2026-03-17T12:00:00Z", false}, {"2026-03-18T18:01:00Z", true}, {"2026-03-18T18:01:31Z", false}};
  for (const auto& [time, is_open] : moments) {
    clock.set(*parse_timestamp(time));
    EXPECT_EQ(outcome("order.open", take_away),
              is_open ? "(accepted)"
                      : "FORBIDDEN: the kiosk is closed now — please order at the counter [kiosk_closed]")
        << time;
  }
}

TEST_F(Kiosk, OpensOnlyPlainOrdersAndOnlyAFewUnpaid) {
  const std::pair<const char*, std::string> cases[] = {
      {R"({"tableId":"t1"})", "a kiosk knows no table — a dine-in kiosk order is called by its number"},
      {R"({"tabName":"Nino"})", "a kiosk order carries no name — it is called by its number"},
      {R"({"reservationId":"r"})", "a booking is seated at the counter, not at a kiosk"},
      {R"({"orderType":"delivery"})", "this kiosk does not sell delivery orders"},
      {R"({"channel":"dine_in"})", "a kiosk order's channel is its order type's"}};
  // The members override the take-away defaults, so a case differs from an acceptable order in one
  // respect.
  for (const auto& [more, message] : cases) {
    EXPECT_EQ(outcome("order.open", with(take_away, more)), "FORBIDDEN: " + message);
  }

  set("kiosk.maxOpenUnpaid", "1");
  // With a cap of one, this order fills the allowance of `window`. The next one, at `door`, is
  // still accepted, so the cap counts per kiosk.
  start_order("window");
  const auto first = start_order();
  EXPECT_EQ(outcome("order.open", take_away),
            "ILLEGAL_STATE: Please pay for your earlier orders at the counter first [kiosk_unpaid_cap]");
  add(first, "soup");
  // The payment takes the first order out of the unpaid count, and the dine-in order below can be
  // opened.
  pay(first, 100);
  const auto seated =
      must(at_kiosk("order.open", with(take_away, R"({"orderType":"dine_in","channel":"dine_in"})")));
  // The comparison is made in SQL because the order's number isn't known here. It yields 1 when
  // the tab name is that number as text.
  EXPECT_EQ(rows("SELECT tab_name = CAST(order_number AS TEXT) FROM orders WHERE id = ?1",
                 *seated.events.front().order_id),
            "1")
      << "a dine-in guest at a kiosk is called by the order's number";
}

// The mint sits two sections below the hidden `back`, so hiding a category has to reach everything
// under it. The bag is hidden by its own id. The soup's minimum age of "0", given as text, is no
// age limit.
TEST_F(Kiosk, SellsOnlyWhatItMayAtTheCatalogsPrice) {
  load_catalog("house", R"({"brands":[{"brand":"house","sections":[
      {"id":"back","sections":[{"id":"room","sections":[{"id":"shelf","items":[
        {"id":"mint","name":"Mint","priceMinor":1}]}]}]},
      {"id":"all","items":[
        {"id":"soup","name":"Soup","priceMinor":300,"minimumAge":"0"},
        {"id":"bag","name":"Bag","priceMinor":20},
        {"id":"wine","name":"Wine","priceMinor":995,"minimumAge":18,"active":false},
        {"id":"pie","name":"Pie","priceMinor":500,"active":false}]}]}]})");
  set("kiosk.hidden", R"({"categories":["house/back"],"items":["house/bag"]})");
  const auto order = start_order();
  // The wine is both age-restricted and inactive, and the expected answer is the one about the
  // counter: age is checked before whether the item is on sale.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"soup", "{}", "(accepted)"},
      {"soup", R"({"unitPriceMinor":1})", "STALE: price mismatch for soup: sent 1, menu says 300"},
      {"soup", R"({"labelPriceMinor":1})",
       "FORBIDDEN: a kiosk sells at the catalog's price — it sends no label price"},
      {"wine", "{}", "FORBIDDEN: this item is only sold at the counter"},
      {"pie", "{}", "FORBIDDEN: this item is not on sale"},
      {"bag", "{}", "FORBIDDEN: this item is not sold at the kiosk"},
      {"mint", "{}", "FORBIDDEN: this item is not sold at the kiosk"}};
  for (const auto& [item, more, expected] : cases)
    EXPECT_EQ(outcome("item.add", entry(order, item, 1, more)), expected);
  EXPECT_THAT(outcome("tender.apply", tender(order, "card", 300)),
              testing::EndsWith("[kiosk_payment_unavailable]"));
}

TEST_F(Kiosk, TouchesOnlyAnOrderThatIsStillItsOwn) {
  set("kiosk.sendAtConfirm", "true");
  // Tries the ways a kiosk could change or end an order and expects one and the same refusal.
  // `item.remove` appears twice because its payload may be an object or a bare list of lines.
  const auto expect_hands_off = [&](const std::string& order, const std::string& line,
                                    const std::string& why) {
    const std::pair<const char*, json::Value> attempts[] = {
        {"item.add", entry(order, "soup")},
        {"item.set_qty", Object{{"orderItemId", line}, {"qty", 2}}},
        {"item.remove", Object{{"orderItemId", line}}},
        {"item.remove", json::Array{line}},
        {"order.send", Object{{"orderId", order}}},
        {"order.void", Object{{"orderId", order}, {"reason", "kiosk_abandoned"}}}};
    for (const auto& [type, payload] : attempts)
      EXPECT_EQ(outcome(type, payload), "FORBIDDEN: " + why) << type;
  };
  // One order comes from the till and one from another kiosk. Having the kiosk role is not enough,
  // the device must match.
  for (const auto& foreign : {open_order(), start_order("window")}) {
    expect_hands_off(foreign, add(foreign, "soup"), "this order was not opened at this kiosk");
  }

  const auto own = start_order();
  const auto line = add(own, "soup");
  // Shows that the same commands work on the kiosk's own order first, so the refusals below come
  // from the order's state. Sending is possible here because `kiosk.sendAtConfirm` is on.
  EXPECT_EQ(outcome("item.set_qty", Object{{"orderItemId", line}, {"qty", 2}}), "(accepted)");
  EXPECT_EQ(outcome("order.send", Object{{"orderId", own}}), "(accepted)");
  expect_hands_off(own, line, "this order is with the kitchen — the counter looks after it now");
  pay(own, 100);
  // The order is now both sent and paid toward, and the message changes: payment is looked at
  // before the kitchen.
  expect_hands_off(own, line, "this order has been paid toward — the counter looks after it now");
}

TEST_F(Kiosk, SendsAndVoidsOnlyAsTheVenueAllows) {
  const Object order{{"orderId", start_order()}};
  EXPECT_EQ(outcome("order.send", order),
            "FORBIDDEN: at this venue the counter sends a kiosk order to the kitchen once it is paid");
  set("kiosk.payment", "kiosk");
  // Same refusal, but with payment set to the kiosk it also carries the reason code for payment
  // not being available.
  EXPECT_THAT(outcome("order.send", order), testing::EndsWith("once it is paid [kiosk_payment_unavailable]"));

  const auto declined = with(order, R"({"reason":"kiosk_declined"})");
  EXPECT_EQ(outcome("order.void", with(order, R"({"reason":"bored"})")),
            "FORBIDDEN: a kiosk voids with kiosk_abandoned or kiosk_declined only");
  // The void reason is a permitted one, so the approval alone causes the refusal. The last void
  // succeeds with the same reason and no approval, and it has to come last because it ends the
  // order.
  EXPECT_EQ(outcome("order.void", with(declined, fill(R"({"approval":$})", approval_by("manager")))),
            "FORBIDDEN: a kiosk asks nobody for approval");
  EXPECT_EQ(outcome("order.void", declined), "(accepted)");
}

TEST_F(Kiosk, RecordsItsMaintenanceEvenWhileOff) {
  set("kiosk.enabled", "false");
  const auto record = [&](const char* device_id, const char* action, const char* time) {
    return outcome("kiosk.maintenance", Object{{"action", action}, {"occurredAt", time}}, device_id);
  };
  // Sent from the till by the owner: the device's role decides, not the rights of the person.
  EXPECT_EQ(refusal("kiosk.maintenance"), "FORBIDDEN: only a kiosk records its own maintenance");
  EXPECT_EQ(record("door", "danced", "2026-03-10T12:00:00Z"),
            "INVARIANT: danced is not a maintenance action");
  // The time has no zone. The later record with +04:00 shows that an offset is as good as Z.
  EXPECT_EQ(record("door", "unlocked", "2026-03-10T12:00"), "INVARIANT: occurredAt must be an RFC 3339 time");
  record("window", "shut_down", "2026-03-10T12:00:00Z");
  record("door", "unlocked", "2026-03-10T12:00:00Z");
  record("door", "back_to_ordering", "2026-03-10T11:00:00Z");

  EXPECT_EQ(
      made(must(at_kiosk("kiosk.maintenance",
                         Object{{"action", "restarted_device"}, {"occurredAt", "2026-03-10T13:00:00+04:00"}},
                         "door"))
               .events,
           "deviceId"),
      "door");
  // The rows follow the order of recording, not `occurredAt`: `back_to_ordering` claims an hour
  // before `unlocked` but stays after it. The device comes from the caller, as the payload names
  // none.
  EXPECT_EQ(rows("SELECT device_id, json_extract(payload, '$.action') FROM order_events "
                 "WHERE type = 'kiosk.maintenance' ORDER BY seq"),
            "window|shut_down\ndoor|unlocked\ndoor|back_to_ordering\ndoor|restarted_device");
}

TEST_F(Kiosk, GetsAFreeName) {
  tamper(R"(INSERT INTO device_registry (id, name, role, active)
            VALUES ('1', 'KIOSK', 'kiosk', 1), ('2', 'Kiosk 2', 'kiosk', 1), ('3', 'Kiosk 3', 'kiosk', 0))");
  // A blank request asks for a generated name. `KIOSK` takes the plain name despite its capitals
  // and `Kiosk 2` is in use, but the inactive device does not hold on to `Kiosk 3`.
  EXPECT_EQ(must(engine::next_kiosk_device_name(db(), " ")), "Kiosk 3");
  EXPECT_EQ(must(engine::next_kiosk_device_name(db(), " Door ")), "Door");
}

}  // namespace
}  // namespace tessaron::test
