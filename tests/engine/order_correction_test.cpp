/*
 * Exercises the corrections made to an order after the fact: voiding, writing off, reopening and
 * striking a charge. The tests submit commands on the order opened last, then check the events,
 * the rows or the refusal text. Many commands need a reason and, depending on settings and on who
 * is acting, the approval of a second person, so the payload helpers build both. States that would
 * take a long detour to reach, such as a split bill or returned goods, are written straight into
 * the tables.
 */
#include "support/engine/order_test.h"

namespace tessaron::test {
namespace {

class OrderCorrection : public OrderTest {
 protected:
  void SetUp() override { submit("register.open", R"({"openingFloatMinor": 0})"); }

  // The approval is left out entirely when no approver is named, so the same helper serves the
  // refused and the approved attempt. Call it after open_order, since it addresses the current
  // order.
  json::Object because(std::string reason, std::optional<std::string> approver = {}) {
    auto payload = on_order(json::Object{{"reason", reason}});
    if (approver) payload["approval"] = parsed(approval_by(*approver));
    return payload;
  }

  // Adds the charge to the payload of `because`, with a fixed reason that the expected events
  // repeat.
  json::Object removal_of(std::string charge_id, std::optional<std::string> approver = {}) {
    auto payload = because("unhappy", approver);
    payload["chargeId"] = charge_id;
    return payload;
  }

  void pay_cash(i64 amount_minor) {
    submit("tender.apply", on_order(json::Object{{"method", "cash"}, {"amountMinor", amount_minor}}));
  }
};

TEST_F(OrderCorrection, AVoidTakesTheKitchenLinesFirstAndOnlyFiredOnesWereMade) {
  open_order();
  add_line(700);
  fire();
  add_line(300);
  add_line(100, std::nullopt);

  // `made` is sent once for the whole order but applies just to the fired 700; the 300 had not
  // been started. The line of 100 has no kitchen part and gets no void of its own.
  const auto events = submit("order.void", on_order(R"({"reason": "left", "made": true})"));
  ASSERT_EQ(types_of(events), "item.voided item.voided order.voided");
  EXPECT_EQ(events[0].payload["made"], json::Value(true));
  EXPECT_EQ(events[1].payload.find("made"), nullptr);
  EXPECT_EQ(events[2].payload, parsed(R"({"reason": "left", "voidedByStaffId": "owner"})"));
  // The two rows add up to 1000, not 1100, because the line of 100 is covered by the void of the
  // order alone.
  EXPECT_EQ(rows("SELECT amount_minor, was_fired FROM voids ORDER BY id"), "700|1\n300|0");
  EXPECT_EQ(view().status, "voided");
}

TEST_F(OrderCorrection, AVoidNeedsASecondPersonFromTheThresholdOrOnceFired) {
  const std::string needs_approval = "APPROVAL_REQUIRED: voiding an order requires approval";
  set("approvals.voidThresholdMinor", "5000");
  set("approvals.voidFiredAlways", "yes");

  open_order();
  // One below the threshold, so no approval is asked for.
  add_line(4999);
  EXPECT_EQ(refusal("order.void", because("below")), "(accepted)");

  open_order();
  add_line(4999);
  // 4999 + 1 reaches 5000 exactly, and the threshold itself already counts. The added line also
  // shows that lines outside the kitchen are part of the amount.
  add_line(1, std::nullopt);
  EXPECT_EQ(refusal("order.void", because("reached")), needs_approval);
  // The owner is the one acting here, so the owner's own approval does not count.
  EXPECT_EQ(refusal("order.void", because("reached", "owner")),
            "APPROVAL_REQUIRED: an approval needs a second person");
  EXPECT_EQ(submit("order.void", because("reached", "manager")).back().payload["approvedByStaffId"],
            "manager");

  open_order();
  add_line(100);
  // 100 is far below the threshold; having been fired is what asks for approval now, and the
  // setting takes `yes` as on.
  fire();
  EXPECT_EQ(refusal("order.void", because("fired")), needs_approval);
  set("approvals.voidFiredAlways", "false");
  EXPECT_EQ(refusal("order.void", because("fired")), "(accepted)");
}

TEST_F(OrderCorrection, APartOfASplitBillIsNotVoidedAlone) {
  const auto parent = open_order();
  open_order();
  // Builds the split by hand: the first order becomes the parent and the one opened last its part.
  // `order_id` names the part, so that is what the void is tried on.
  tamper(fmt::format("UPDATE orders SET status = 'split' WHERE id = '{}'", parent));
  tamper(fmt::format("UPDATE orders SET parent_order_id = '{}' WHERE id = '{}'", parent, order_id));
  EXPECT_EQ(refusal("order.void", because("mine")),
            "ILLEGAL_STATE: this is one part of a split bill — undo the split instead of voiding a part");
}

TEST_F(OrderCorrection, AWriteOffBooksWhatIsOutstandingOnTheOrdersOwnDay) {
  open_order();
  // An order without lines owes nothing, so there is nothing to book.
  EXPECT_EQ(refusal("order.write_off", because("walked out")),
            "ILLEGAL_STATE: nothing is outstanding on this order");
  add_line(3000);
  pay_cash(1000);
  // Moves to the next day, so that a write-off dated by the clock instead of by the order would be
  // noticed.
  clock.advance(std::chrono::hours(24));

  act_as("waiter");
  // A blank reason is refused before the missing approval is.
  EXPECT_EQ(refusal("order.write_off", because(" ")), "INVARIANT: a write-off needs a reason");
  EXPECT_EQ(refusal("order.write_off", because("walked out")),
            "APPROVAL_REQUIRED: writing off an order requires approval");
  submit("order.write_off", because("walked out ", "manager"));

  // 3000 - 1000 paid leaves 2000, booked on the 10th although it is now the 11th. The trailing
  // space of the reason is trimmed.
  EXPECT_EQ(
      rows("SELECT business_date, amount_minor, reason, staff_id, approved_by_staff_id, approved_permission "
           "FROM write_offs"),
      "2026-03-10|2000|walked out|waiter|manager|order.write_off");
  EXPECT_EQ(view().closed_by_staff_id, "waiter");
  // Written off is a final state of its own, not a kind of closed.
  EXPECT_EQ(refusal("order.reopen", because("oops")),
            "ILLEGAL_STATE: order is written_off, only closed orders reopen");
}

TEST_F(OrderCorrection, AnOrderReopensOnItsOwnDayAndKeepsItsReceiptNumber) {
  set("receipt", R"({"numbering": {"mode": "local", "prefix": "R", "start": 17}})");
  open_order();
  add_line(500);
  pay_cash(500);

  // Reopening clears who closed the order and when, but the receipt number stays, so closing again
  // does not use up another one.
  submit("order.reopen", because("forgot the coffee"));
  EXPECT_EQ(rows("SELECT status, closed_at, closed_by_staff_id, receipt_series, receipt_number FROM orders"),
            "open|NULL|NULL|R|17");
  // The 500 paid before still counts, so no new tender is needed to close.
  submit("order.close", on_order());

  // A return is entered directly, as its presence alone must block reopening.
  tamper(fmt::format(
      R"(INSERT INTO returns (id, order_id, business_date, sale_business_date, reason, staff_id, created_at)
                        VALUES ('r1', '{}', '', '', '', '', ''))",
      order_id));
  EXPECT_EQ(refusal("order.reopen", because("again")),
            "ILLEGAL_STATE: goods were returned from this order — it cannot be reopened");
  // Now both obstacles apply, and the business date is reported ahead of the return.
  clock.advance(std::chrono::hours(24));
  EXPECT_EQ(refusal("order.reopen", because("again")),
            "ILLEGAL_STATE: order belongs to a previous business date");
}

TEST_F(OrderCorrection, AChargeIsStruckAtItsCurrentAmount) {
  set("charges", R"([
    {"id": "service", "label": "Service", "basis": "percent", "percentBp": 1000, "channels": ["dine_in"]},
    {"id": "cover", "label": "Cover", "basis": "fixed_per_guest", "amountMinor": 200,
     "removalRequiresApproval": false, "channels": ["dine_in"]}])");
  open_order({{"guestCount", 3}});
  add_line(1995);
  act_as("waiter");

  EXPECT_EQ(refusal("order.remove_charge", removal_of("tax")), "NOT_FOUND: no charge tax on this order");
  EXPECT_EQ(refusal("order.remove_charge", removal_of("service")),
            "APPROVAL_REQUIRED: removing this charge requires approval");
  // Cover is 3 × 200 = 600, and service takes 10% of goods and cover together: 2595 gives 259.5,
  // rounded to 260. The event fixes that amount at the moment of removal.
  EXPECT_EQ(submit("order.remove_charge", removal_of("service", "manager")).at(0).payload, parsed(R"({
    "chargeId": "service", "label": "Service", "amountMinor": 260, "reason": "unhappy",
    "removedByStaffId": "waiter", "approvedByStaffId": "manager"})"));
  EXPECT_EQ(refusal("order.remove_charge", removal_of("service")), "ILLEGAL_STATE: charge already removed");
  // 1995 + 600, with service gone.
  EXPECT_EQ(view().total_minor, 2595);

  // A charge that needs no approval is struck by anyone: an approval sent with it, even one that would not
  // pass, is ignored and names nobody.
  EXPECT_EQ(
      submit("order.remove_charge", removal_of("cover", "nobody")).at(0).payload.find("approvedByStaffId"),
      nullptr);
  EXPECT_EQ(view().total_minor, 1995);
}

TEST_F(OrderCorrection, AnApprovalSentForAChargeAnyoneMayStrikeIsNotRecorded) {
  set("charges", R"([{"id": "cover", "label": "Cover", "basis": "fixed_per_guest", "amountMinor": 200,
                      "removalRequiresApproval": false, "channels": ["dine_in"]}])");
  open_order({{"guestCount", 2}});
  act_as("waiter");

  // The manager is a valid approver, unlike the one in the test before, and still must not appear.
  // The order has no lines, so its total is just the cover of 2 × 200 = 400.
  const auto removed = submit("order.remove_charge", removal_of("cover", "manager")).at(0).payload;
  EXPECT_EQ(removed, parsed(R"({"chargeId": "cover", "label": "Cover", "amountMinor": 400,
                               "reason": "unhappy", "removedByStaffId": "waiter"})"));
  EXPECT_EQ(view().total_minor, 0);
}

TEST_F(OrderCorrection, NothingMovesTheTotalUnderItsChecks) {
  set("charges", R"([{"id": "cover", "label": "Cover", "basis": "fixed_per_guest", "amountMinor": 200,
                      "channels": ["dine_in"]}])");
  open_order({{"guestCount", 2}});
  // The check of 400 matches the order's total of 2 × 200, so a change of that total would leave
  // the check wrong.
  tamper(fmt::format(R"(INSERT INTO checks (id, order_id, kind, amount_minor, seq, created_at)
                        VALUES ('c1', '{}', 'amount', 400, 1, ''))",
                     order_id));

  const std::string is_split = "ILLEGAL_STATE: this order is already split into checks — undo that first";
  // A third guest would raise the cover to 600.
  EXPECT_EQ(refusal("order.update", on_order(R"({"guestCount": 3})")), is_split);
  EXPECT_EQ(refusal("order.remove_charge", removal_of("cover")), is_split);
  // Refused even with an empty item list, so the check for a split does not depend on what would
  // be added.
  EXPECT_EQ(refusal("order.add_external_items",
                    on_order(R"({"src": "a", "source": "gs1", "brand": "b", "items": []})")),
            is_split);
  // The guest count is named but stays at 2, so the total does not move and the table may change.
  EXPECT_EQ(refusal("order.update", on_order(R"({"guestCount": 2, "tableId": "9"})")), "(accepted)");
}

}  // namespace
}  // namespace tessaron::test
