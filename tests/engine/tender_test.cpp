/*
 * Sends payment, tip, fiscal and close commands through the engine and checks the events they
 * return, the refusal texts and the rows left in the database. A test usually makes an order with
 * `bill`, pays it with `pay_by` and reads the event types: `tender.applied` alone means the order
 * stayed open, a following `order.closed` means the payment settled it. Acting staff, device,
 * clock and settings are state of the fixture, so a switch holds for the lines after it. Where a
 * state is hard to reach by commands, `tamper` writes it straight into the database.
 */
#include "queries/tender.h"

#include "projection/order_totals.h"
#include "support/engine/till_test.h"

namespace tessaron::test {
namespace {

using json::Object;

class Tender : public TillTest {
 protected:
  // The two options differ in the fee: visa has none, while amex takes 250 basis points, so 1000
  // carries a fee of 25 and is paid as 1025. The figures in the fee tests rest on this.
  Tender() {
    open_register();
    set("payments.methods", R"([
        {"id":"visa","label":"Visa","kind":"card"},
        {"id":"amex","label":"Amex","kind":"card","surcharge":{"basis":"percent","percentBp":250}}])");
  }

  std::string close_refusal(const std::string& order) {
    return refusal("order.close", Object{{"orderId", order}});
  }
};

TEST_F(Tender, ThePaymentThatCoversTheBillClosesIt) {
  set("receipt", R"({"numbering":{"mode":"local","prefix":"R","start":500}})");
  const auto order = bill(1200);
  // 200 of the 1200 is still owed, so no close follows.
  EXPECT_EQ(types_of(pay_by(order, "cash", 1000)), "tender.applied");

  // The closing payment comes from a device that is not the master, which is why `closedOnMaster`
  // is absent below.
  use_device("bar-till");
  const auto events = pay_by(order, "card", 200, R"({"tipMinor":50,"methodId":"visa"})");
  // An assertion that stops the test, because both events are indexed next.
  ASSERT_EQ(types_of(events), "tender.applied order.closed");
  // The whole payload is compared, so an extra or missing field fails too. The tender id is
  // generated and has to be taken from the event itself.
  EXPECT_EQ(events[0].payload, with(Object{{"tenderId", made(events, "tenderId")}}, R"({
      "amountMinor":200,"appliedByStaffId":"owner","changeMinor":0,"method":"card","methodId":"visa",
      "roundingMinor":0,"surchargeMinor":0,"tipMinor":50})"));
  // The tip of 50 is not part of the bill's total.
  EXPECT_EQ(events[1].payload["totalMinor"], 1200);
  EXPECT_FALSE(events[1].payload.find("closedOnMaster"));
  EXPECT_EQ(rows("SELECT status, receipt_series, receipt_number FROM orders"), "closed|R|500");
}

TEST_F(Tender, CashIsRoundedOnlyWhenItSettles) {
  set("payments.cashRounding", R"({"enabled":true,"incrementMinor":5})");
  // With steps of 5, 1003 settles at 1005 (rounding 2) and 1002 at 1000 (rounding -2); 2000 for
  // 1003 gives 2000 - 1005 = 995 back. 1004 covers the 1003 but not the rounded 1005, so it closes
  // with neither change nor rounding. 1000 for 1003 settles nothing and is not rounded. A bill of
  // 2 rounds to 0, so the whole 5 comes back.
  const struct {
    i64 owed, handed_over;
    std::string_view change_rounding_status;
  } cases[] = {
      {1003, 1005, "0|2|closed"}, {1002, 1000, "0|-2|closed"}, {1003, 2000, "995|2|closed"},
      {1003, 1004, "0|0|closed"}, {1003, 1000, "0|0|open"},    {2, 5, "5|-2|closed"},
  };
  for (const auto& [owed, handed_over, expected] : cases) {
    const auto order = bill(owed);
    pay_by(order, "cash", handed_over);
    EXPECT_EQ(
        rows("SELECT change_minor, rounding_minor, status FROM tenders JOIN orders o ON o.id = order_id "
             "WHERE o.id = ?1",
             order),
        expected)
        << handed_over << " for " << owed;
  }
  // The same 1000 for 1002 closes the bill in cash, but a card is not rounded and leaves 2 owed.
  EXPECT_EQ(types_of(pay_by(bill(1002), "card", 1000)), "tender.applied");
}

TEST_F(Tender, RefusesWhatDoesNotAddUp) {
  // One order serves all the cases: a refusal leaves it unpaid, as "remaining 1200" confirms after
  // several of them.
  const auto order = bill(1200);
  const std::pair<const char*, std::string_view> cases[] = {
      {R"({"orderId":"x"})", "NOT_FOUND: order x not found"},
      {R"({"amountMinor":0})", "INVARIANT: amount must be positive, tip non-negative"},
      {R"({"tipMinor":-1})", "INVARIANT: amount must be positive, tip non-negative"},
      {R"({"method":"cash","amountMinor":1000000000001})", "INVARIANT: amount is too large to be money"},
      {R"({"tipMinor":9223372036854775807})", "INVARIANT: tip is too large to be money"},
      {R"({"method":"platform"})", "INVARIANT: platform is set exactly when method is platform"},
      {R"({"platform":"wolt"})", "INVARIANT: platform is set exactly when method is platform"},
      {R"({"checkId":"c"})", "ILLEGAL_STATE: this order is not split"},
      {R"({"amountMinor":1500})", "INVARIANT: card overpayment: 1500 against remaining 1200"},
      {R"({"surchargeMinor":-1})", "INVARIANT: surcharge cannot be negative"},
      {R"({"surchargeMinor":1025})", "INVARIANT: the surcharge cannot be the whole tender"},
      {R"({"surchargeMinor":25,"method":"cash"})", "INVARIANT: a cash tender cannot carry a surcharge"},
      {R"({"surchargeMinor":25})", "INVARIANT: a surcharge needs the payment option it came from"},
      {R"({"surchargeMinor":25,"methodId":"x"})",
       "INVARIANT: payment option \"x\" is not configured — it cannot add a fee"},
      {R"({"surchargeMinor":25,"methodId":"visa"})", "INVARIANT: payment option \"visa\" charges no fee"},
      {R"({"amountMinor":1024,"surchargeMinor":24,"methodId":"amex"})",
       "INVARIANT: fee is 25 on 1000, not 24"},
  };
  for (const auto& [change, expected] : cases) {
    // Each case lays its change over a card tender of 1025. In the last one 1024 less the stated
    // 24 leaves 1000, on which amex charges 25.
    EXPECT_EQ(refusal("tender.apply", tender(order, "card", 1025, change)), expected) << change;
  }
  // An order without items owes nothing, so even its first payment comes too late.
  EXPECT_EQ(refusal("tender.apply", tender(open_order(), "cash", 1)),
            "ILLEGAL_STATE: order is already fully tendered");

  // An account that was switched off is refused in the same words as one that does not exist.
  tamper("UPDATE staff SET active = 0 WHERE id = 'waiter'");
  for (const auto* stranger : {"nobody", "waiter"}) {
    act_as(stranger);
    for (const auto* type : {"tender.apply", "order.close", "tender.add_tip", "tender.set_tip"}) {
      EXPECT_EQ(refusal(type, tender(order, "cash", 1200)), "FORBIDDEN: this account may not order.write")
          << type << " by " << stranger;
    }
  }
}

TEST_F(Tender, AFeeRaisesTheBillByWhatItAddsToThePayment) {
  const auto order = bill(2000);
  const auto* amex = R"({"methodId":"amex","surchargeMinor":25})";
  EXPECT_EQ(types_of(pay_by(order, "card", 1025, amex)), "tender.applied");
  // Each 1025 pays 1000 of the bill and its own fee of 25, so two of them settle 2000 and the
  // total ends at 2050.
  EXPECT_EQ(pay_by(order, "card", 1025, amex).back().payload["totalMinor"], 2050);
  EXPECT_EQ(total(order), 2050);
  // The fee line is named after the option's label. `DISTINCT` keeps the check independent of how
  // many charge rows the two payments made.
  EXPECT_EQ(rows("SELECT DISTINCT label, basis, removal_requires_approval FROM order_charges"),
            "Amex fee|payment_surcharge|1");
}

TEST_F(Tender, AFeeIsOwedOnlyWhereItsGateLetsItThrough) {
  set("payments.methods", R"([
      {"id":"small","label":" ","kind":"card",
       "surcharge":{"basis":"fixed","amountMinor":30,"gate":{"direction":"below","totalMinor":5000}}},
      {"id":"big","label":" Big ","kind":"card",
       "surcharge":{"basis":"percent","percentBp":100,"gate":{"direction":"at_or_above","totalMinor":5000}}},
      {"id":"odd","label":"Odd","kind":"card",
       "surcharge":{"basis":"fixed","amountMinor":10,"gate":{"direction":"beside","totalMinor":0}}}])");
  // The gate looks at the bill, not at the payment, which is 1000 before the fee in every case.
  // 5000 is outside "below" and inside "at_or_above", and an unknown direction lets no fee
  // through. The labels show that a blank one falls back to the option's id and that " Big " is
  // trimmed.
  const struct {
    i64 bill;
    const char* option;
    i64 fee;
    std::string_view outcome;
  } cases[] = {
      {5000, "small", 30, "INVARIANT: fee is 0 on 1000, not 30"}, {4999, "small", 30, "small fee"},
      {4999, "big", 10, "INVARIANT: fee is 0 on 1000, not 10"},   {5000, "big", 10, "Big fee"},
      {5000, "odd", 10, "INVARIANT: fee is 0 on 1000, not 10"},
  };
  for (const auto& [owed, option, fee, outcome] : cases) {
    const auto payment =
        tender(bill(owed), "card", 1000 + fee, Object{{"methodId", option}, {"surchargeMinor", fee}});
    // Either result is legitimate here: `outcome` holds the fee's label where the payment passes
    // and the refusal where it does not.
    const auto result = attempt("tender.apply", payment);
    EXPECT_EQ(result ? made(result->events, "surchargeLabel") : refusal_of(result), outcome)
        << option << owed;
  }
}

TEST_F(Tender, ChecksAreSettledOneByOne) {
  const auto* halves = R"([{"amountMinor":600},{"amountMinor":400}])";
  const auto order = bill(1000);
  const auto checks = split_into_checks(order, halves);
  // Checks of a second order, real ones, to tell "belongs to another order" from "no such check".
  const auto foreign = split_into_checks(bill(1000), halves);
  const auto refusal_on = [&](json::Value check) {
    return refusal("tender.apply", tender(order, "cash", 600, Object{{"checkId", check}}));
  };

  EXPECT_EQ(refusal_on(nullptr),
            "INVARIANT: this order is split — a tender has to say which check it settles");
  EXPECT_EQ(refusal_on("x"), "INVARIANT: no such check");
  EXPECT_EQ(refusal_on(foreign[0]), "INVARIANT: that check belongs to another order");
  // 1000 in cash equals the whole bill, yet it settles just the check of 600; the excess does not
  // spill over to the other one, which still takes its 400 below.
  EXPECT_EQ(types_of(pay_by(order, "cash", 1000, Object{{"checkId", checks[0]}})), "tender.applied");
  EXPECT_EQ(refusal_on(checks[0]), "ILLEGAL_STATE: this check is already fully tendered");
  EXPECT_EQ(types_of(pay_by(order, "card", 400, Object{{"checkId", checks[1]}})),
            "tender.applied order.closed");
}

TEST_F(Tender, AFeeOnPartOfACheckDoesNotPayForTheFood) {
  const auto order = bill(3000);
  const auto checks = split_into_checks(order, R"([{"amountMinor":1000},{"amountMinor":2000}])");
  // The first check is settled by its 1025. The second has 1000 of its 2000 paid, since 25 of the
  // 1025 is the fee.
  for (const auto& check : checks) {
    pay_by(order, "card", 1025, Object{{"checkId", check}, {"methodId", "amex"}, {"surchargeMinor", 25}});
  }
  const Object second{{"checkId", checks[1]}};
  // 975 leaves 25 of the second check open. Were the fee counted towards the food, this payment
  // would already close the order.
  EXPECT_EQ(types_of(pay_by(order, "card", 975, second)), "tender.applied");
  EXPECT_EQ(pay_by(order, "card", 25, second).back().payload["totalMinor"], 3050);
  // 1025 + 1025 + 975 + 25 = 3050, the bill of 3000 with both fees.
  EXPECT_EQ(must(projection::order_paid_minor(db(), order)), 3050);
}

TEST_F(Tender, TheLastCheckDoesNotCloseAnOrderThatOutgrewItsChecks) {
  const auto order = bill(1000);
  const auto checks = split_into_checks(order, R"([{"amountMinor":600},{"amountMinor":400}])");
  // The line grows by 1 behind the checks' back: they still add up to 1000, so paying both leaves
  // the order 1 short and open.
  tamper("UPDATE order_items SET line_total_minor = 1001");
  pay_by(order, "card", 600, Object{{"checkId", checks[0]}});
  EXPECT_EQ(types_of(pay_by(order, "card", 400, Object{{"checkId", checks[1]}})), "tender.applied");
}

TEST_F(Tender, OwesOneFiscalReferenceUnlessAPlatformCollectedIt) {
  set("fiscal.path", R"("manual")");
  // Three payments of 300 settle the bill, so the references below are recorded on an order that
  // is already closed.
  const auto order = bill(900);
  const auto card = made(pay_by(order, "card", 300), "tenderId");
  pay_by(order, "platform", 300, R"({"platform":"direct"})");
  pay_by(order, "platform", 300, R"({"platform":"wolt"})");
  const auto reference = [](const std::string& id, const char* text) {
    return Object{{"tenderId", id}, {"fiscalReceiptRef", text}};
  };

  act_as("fiscal-device");
  // A blank reference is refused before the tender is looked up; the same unknown id with a proper
  // reference gets NOT_FOUND.
  EXPECT_EQ(refusal("tender.fiscalize", reference("x", " ")),
            "INVARIANT: fiscalReceiptRef must be non-empty");
  EXPECT_EQ(refusal("tender.fiscalize", reference("x", "7")), "NOT_FOUND: tender x not found");
  // The payload names just the tender, and the event still carries its order. The reference is
  // stored trimmed, as the rows below show.
  EXPECT_EQ(submit("tender.fiscalize", reference(card, " 0042 "))[0].order_id, order);
  EXPECT_EQ(refusal("tender.fiscalize", reference(card, "0042")),
            "ILLEGAL_STATE: tender is already fiscalized");
  // Ordering by id relies on ids sorting in the order the payments were made. The "wolt" tender
  // has no fiscal path, while the "direct" one owes a reference like the card.
  EXPECT_EQ(rows("SELECT fiscal_path, fiscal_receipt_ref FROM tenders ORDER BY id"),
            "manual|0042\nmanual|NULL\nNULL|NULL");
}

TEST_F(Tender, TheMasterIsKnownByTheIdItRecorded) {
  tamper("INSERT OR REPLACE INTO sync_state (key, value) VALUES ('master_device_id', 'front')");
  // The recorded id is matched with its case, so "Front" is not the master. The name "master"
  // counts as well, though the recorded id is "front".
  for (const auto& [device, on_master] : {std::pair{"front", true}, {"Front", false}, {"master", true}}) {
    use_device(device);
    const auto closed = pay_by(bill(10), "card", 10).back().payload;
    EXPECT_EQ(closed.find("closedOnMaster") != nullptr, on_master) << device;
  }
}

TEST_F(Tender, WhereTheMasterCannotBeReadTheCommandFailsAndLeavesNothing) {
  const auto order = bill(10);
  use_device("front");
  tamper("ALTER TABLE sync_state RENAME TO sync_state_lost");
  for (const auto& [type, payload] : {std::pair{"tender.apply", tender(order, "card", 10)},
                                      {"order.request_bill", Object{{"orderId", order}}}}) {
    EXPECT_EQ(refusal(type, payload), "storage: no such table: sync_state") << type;
  }
  // The payment would have covered the bill; neither its tender row nor a change of status
  // outlives the failure.
  EXPECT_EQ(rows("SELECT status, (SELECT COUNT(*) FROM tenders) FROM orders"), "open|0");
}

TEST_F(Tender, ClosingDiscardsOnlyWhatNeverBecameASale) {
  EXPECT_EQ(made(submit("order.close", Object{{"orderId", open_order()}}), "reason"), "empty");
  EXPECT_EQ(made(submit("order.close", Object{{"orderId", bill(1200)}}), "reason"), "abandoned");

  // A single payment turns the order into a sale that can no longer be discarded, even 1 short of
  // the total.
  const auto part_paid = bill(1200);
  pay_by(part_paid, "cash", 1199);
  EXPECT_EQ(close_refusal(part_paid), "INVARIANT: order not fully tendered: 1199 of 1200 minor units");

  const auto cooked = open_order();
  const auto burger = add(cooked, "burger");
  // Once sent to the kitchen, the order has to be paid though no money was taken. Comping its one
  // item brings what is owed to nothing, and then it closes.
  send(cooked);
  EXPECT_EQ(close_refusal(cooked), "INVARIANT: order not fully tendered: 0 of 1200 minor units");
  submit("item.comp", Object{{"orderItemId", burger}, {"reason", "late"}});
  const auto closed = submit("order.close", Object{{"orderId", cooked}});
  EXPECT_EQ(types_of(closed), "order.closed");
  EXPECT_EQ(closed[0].payload["closedOnMaster"], true);

  const auto parts = split_into_orders(bill(1000), R"([{"amountMinor":600},{"amountMinor":400}])");
  EXPECT_EQ(close_refusal(parts[0]),
            "ILLEGAL_STATE: this is one part of a split bill — undo the split instead of voiding a part");
}

TEST_F(Tender, AnyoneRaisesATipButLoweringItIsGuardedLikeARefund) {
  const auto order = bill(1000);
  const auto card = made(pay_by(order, "card", 1000, R"({"tipMinor":100})"), "tenderId");
  // The amount is what `tender.add_tip` adds but the final figure for `tender.set_tip`.
  const auto tip = [&](i64 amount_minor, const Payload& more = "{}") {
    return with(Object{{"tenderId", card}, {"amountMinor", amount_minor}}, more);
  };
  const Object approved{{"reason", " typo "}, {"approval", parsed(approval_by("manager"))}};

  act_as("waiter");
  EXPECT_EQ(refusal("tender.add_tip", tip(0)), "INVARIANT: amount must be positive");
  // The limit applies to the sum: with the 100 already there this makes 1,000,000,000,001, the
  // same figure that `tender.set_tip` refuses below.
  EXPECT_EQ(refusal("tender.add_tip", tip(999'999'999'901)), "INVARIANT: tip is too large to be money");
  submit("tender.add_tip", tip(200));
  EXPECT_EQ(refusal("tender.set_tip", tip(-1)), "INVARIANT: tip must be non-negative");
  EXPECT_EQ(refusal("tender.set_tip", tip(1'000'000'000'001)), "INVARIANT: tip is too large to be money");
  EXPECT_EQ(refusal("tender.set_tip", tip(300)), "INVARIANT: tip is already that amount");
  // 100 + 200 = 300 is the previous figure. Raising it needs neither a reason nor an approval,
  // even to three times the bill.
  EXPECT_EQ(submit("tender.set_tip", tip(3000))[0].payload["previousMinor"], 300);
  EXPECT_EQ(refusal("tender.set_tip", tip(30, R"({"reason":" "})")),
            "INVARIANT: lowering a tip needs a reason");
  EXPECT_EQ(refusal("tender.set_tip", tip(30, R"({"reason":"typo"})")),
            "APPROVAL_REQUIRED: lowering a tip requires approval");
  // The event names both people, the waiter who set the tip and the manager who approved it, and
  // keeps the reason trimmed.
  EXPECT_EQ(
      submit("tender.set_tip", tip(30, approved))[0].payload,
      tip(30,
          R"({"approvedByStaffId":"manager","previousMinor":3000,"reason":"typo","setByStaffId":"waiter"})"));
  EXPECT_EQ(must(queries::order_tenders(db(), order))[0].tip_minor, 30);

  // Eighteen hours on, the business date has changed. Both attempts below raise the tip, so no
  // missing reason or approval can be what refuses them.
  clock.advance(std::chrono::hours(18));
  EXPECT_EQ(refusal("tender.add_tip", tip(1)), "ILLEGAL_STATE: tips can only be added same business date");
  EXPECT_EQ(refusal("tender.set_tip", tip(31)), "ILLEGAL_STATE: tips can only be changed same business date");
}

}  // namespace
}  // namespace tessaron::test
