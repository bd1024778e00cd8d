/*
 * Exercises what concerns an order as a whole rather than its lines: opening, updating, handing
 * over, asking for the bill and recording prints. The tests submit a command and compare its event
 * payload exactly, or expect a refusal by its text, where `(accepted)` stands for none. Several
 * refusals break more than one rule on purpose, so they also fix the sequence of the checks.
 * Clock, acting staff and device are shared state of the fixture and stay changed until the end of
 * a test.
 */
#include "support/engine/order_test.h"

#include "queries/order_number.h"

namespace tessaron::test {
namespace {

class OrderHead : public OrderTest {};

TEST_F(OrderHead, OpeningStampsNumberChargesAndCurrency) {
  set("venue.currency", "EUR");
  set("venue.currencyDigits", "2");
  set("charges", R"([
    {"id": "service", "label": "Service", "basis": "percent", "percentBp": 1000, "amountMinor": 7, "channels": ["bar"]},
    {"id": "service", "label": "Twice", "basis": "percent", "percentBp": 500, "channels": ["bar"]},
    {"id": "box", "label": "Box", "basis": "fixed_per_order", "amountMinor": 50, "channels": ["takeaway"]},
    {"id": "happy", "label": "Happy", "kind": "discount", "basis": "fixed_per_guest", "amountMinor": 100,
     "removalRequiresApproval": true, "channels": ["bar"]}])");

  // Of the four configured charges two are stamped. `box` belongs to another channel, and the
  // second `service` loses to the first with the same id.
  auto opened =
      submit("order.open", R"({"orderType": "dine_in", "channel": "bar", "brand": "main", "tabName": ""})")
          .at(0)
          .payload;
  // The number is checked by itself and then erased, because the literal below cannot express a
  // computed value.
  EXPECT_EQ(opened["orderNumber"].integer(), queries::order_number_of("2026-03-10", 1));
  opened.erase("orderNumber");
  // The event normalizes the settings: the stray amountMinor of 7 is dropped from the percentage
  // charge, and the discount asks for no approval to remove it although it was configured to.
  EXPECT_EQ(opened, parsed(R"({
    "orderType": "dine_in", "channel": "bar", "brand": "main", "tabName": "", "currency": "EUR",
    "currencyDigits": 2, "openedByStaffId": "owner",
    "charges": [
      {"chargeId": "service", "label": "Service", "kind": "charge", "basis": "percent", "percentBp": 1000,
       "appliesToFixedCharges": true, "removalRequiresApproval": true},
      {"chargeId": "happy", "label": "Happy", "kind": "discount", "basis": "fixed_per_guest", "amountMinor": 100,
       "appliesToFixedCharges": false, "removalRequiresApproval": false}]})"));

  open_order();
  EXPECT_EQ(view().order_number, queries::order_number_of("2026-03-10", 2));
  // The sequence starts again at 1 with the new business date, and the date is part of the number.
  clock.advance(std::chrono::hours(24));
  open_order();
  EXPECT_EQ(view().order_number, queries::order_number_of("2026-03-11", 1));
}

TEST_F(OrderHead, OpeningRefusesWhatMakesNoOrder) {
  // A reservation that is already seated, for the last case; `r0` is deliberately absent.
  tamper(
      R"(INSERT INTO reservations (id, status, party_name, starts_at, duration_min, created_by_staff_id, created_at, updated_at)
            VALUES ('r1', 'seated', '', '', 90, '', '', ''))");
  // The doubled braces are fmt escapes for literal ones; the fields are appended to a payload that
  // is otherwise complete except for the brand.
  const auto opening = [&](std::string_view fields) {
    return refusal("order.open",
                   fmt::format(R"({{"orderType": "dine_in", "channel": "dine_in", {}}})", fields));
  };
  EXPECT_EQ(opening(R"("tableId": "1")"), "INVARIANT: invalid order.open payload: missing field `brand`");
  // The guest count is wrong too, but the missing table or tab is reported first.
  EXPECT_EQ(opening(R"("brand": "b", "guestCount": 0)"), "INVARIANT: dine-in requires tableId or tabName");
  EXPECT_EQ(opening(R"("brand": "b", "tableId": "1", "guestCount": 0)"),
            "INVARIANT: guestCount must be positive");
  // One above the largest count accepted.
  EXPECT_EQ(opening(R"("brand": "b", "tableId": "1", "guestCount": 10000)"),
            "INVARIANT: guestCount may not exceed 9999");
  EXPECT_EQ(opening(R"("brand": "b", "tableId": "1", "reservationId": "r0")"),
            "NOT_FOUND: reservation r0 not found");
  EXPECT_EQ(opening(R"("brand": "b", "tableId": "1", "reservationId": "r1")"),
            "ILLEGAL_STATE: that reservation is already seated");
}

TEST_F(OrderHead, OnlyActiveStaffMayWorkOnOrders) {
  open_order();
  act_as("nobody");
  for (const auto type : {"order.open", "order.update", "order.send", "order.transfer", "order.verify_age",
                          "order.request_bill", "order.remove_charge", "order.add_external_items",
                          "order.void", "order.reopen", "order.write_off"}) {
    // Just the code is compared, since the rest of the message may name a different permission for
    // each command.
    EXPECT_THAT(refusal(type, on_order()), testing::StartsWith("FORBIDDEN")) << type;
  }
  // Recording a print is open even to an account that may do nothing else here.
  EXPECT_EQ(refusal("receipt.record_print", on_order(R"({"kind": "copy"})")), "(accepted)");
}

TEST_F(OrderHead, AnUpdateChangesOnlyWhatItNames) {
  open_order({{"note", "window"}, {"guestCount", 2}});
  // A null counts as not named, so this patch contains no change at all.
  EXPECT_EQ(refusal("order.update", on_order(R"({"note": null})")), "INVARIANT: empty patch");
  EXPECT_EQ(refusal("order.update", on_order(R"({"guestCount": 0})")),
            "INVARIANT: guestCount must be positive");

  // An empty text, unlike null, is a value: it is stored and appears in the event.
  EXPECT_EQ(submit("order.update", on_order(R"({"guestCount": 4, "tabName": ""})")).at(0).payload,
            parsed(R"({"guestCount": 4, "tabName": "", "updatedByStaffId": "owner"})"));
  // Table, note and brand were not named and keep what they had at opening.
  EXPECT_EQ(rows("SELECT table_id, tab_name, guest_count, note, brand FROM orders"), "1||4|window|main");
}

TEST_F(OrderHead, AHandOverPassesOverWhatTheReceiverServesAlready) {
  const auto mine = open_order();
  act_as("waiter");
  const auto theirs = open_order();
  // The blank reason is there to be dropped; the event expected below has none.
  const auto transfer = [](json::Array ids, const char* to) {
    return json::Object{{"orderIds", std::move(ids)}, {"toStaffId", to}, {"reason", "  "}};
  };

  EXPECT_EQ(refusal("order.transfer", transfer({}, "")), "INVARIANT: no orders to hand over");
  EXPECT_EQ(refusal("order.transfer", transfer({mine}, " ")), "INVARIANT: a receiving operator is required");
  EXPECT_EQ(refusal("order.transfer", transfer({mine}, " x ")), "NOT_FOUND: staff x not found");
  // A repeated id refuses the whole request instead of being passed over like an order the
  // receiver already has.
  EXPECT_EQ(refusal("order.transfer", transfer({mine, mine}, "waiter")),
            "INVARIANT: order " + mine + " listed twice");

  // `theirs` already belongs to the waiter and yields no event, so one comes out for two ids. The
  // receiver's name is trimmed before it is looked up.
  const auto events = submit("order.transfer", transfer({theirs, mine}, " waiter "));
  ASSERT_EQ(events.size(), 1);
  EXPECT_EQ(events[0].order_id, mine);
  EXPECT_EQ(events[0].payload,
            parsed(R"({"fromStaffId": "owner", "toStaffId": "waiter", "transferredByStaffId": "waiter"})"));
  // With nothing left to hand over the request is refused rather than accepted without events.
  EXPECT_EQ(refusal("order.transfer", transfer({mine}, "waiter")),
            "INVARIANT: those orders are already served by that operator");

  tamper("UPDATE staff SET active = 0 WHERE id = 'manager'");
  EXPECT_EQ(refusal("order.transfer", transfer({mine}, "manager")), "INVARIANT: staff manager is not active");
}

TEST_F(OrderHead, BillRequestsAndPrintsAreRecorded) {
  open_order();
  // The event records the device the request came from, here one that is not the master.
  use_device("handheld");
  EXPECT_EQ(
      submit("order.request_bill", on_order()).at(0).payload,
      parsed(
          R"({"requestedByStaffId": "owner", "requestedOnDeviceId": "handheld", "requestedOnMaster": false})"));

  submit("order.void", on_order(R"({"reason": "left"})"));
  EXPECT_EQ(refusal("order.request_bill", on_order()), "ILLEGAL_STATE: order " + order_id + " is voided");
  // A voided order refuses a bill request but still takes the record of a print.
  EXPECT_EQ(submit("receipt.record_print", on_order(R"({"kind": "copy"})")).at(0).payload,
            parsed(R"({"kind": "copy"})"));
  // The kind is matched with its case.
  EXPECT_EQ(refusal("receipt.record_print", on_order(R"({"kind": "Copy"})")),
            "INVARIANT: kind must be original or copy");
  // The kind is wrong as well, but the unknown order is reported first.
  EXPECT_EQ(refusal("receipt.record_print", R"({"orderId": "x", "kind": ""})"),
            "NOT_FOUND: order x not found");
}

}  // namespace
}  // namespace tessaron::test
