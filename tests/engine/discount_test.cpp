// Discounts, comps and voids: the ways in which less is charged than was ordered.
#include "support/engine/till_test.h"

namespace tessaron::test {
namespace {

class Discounts : public TillTest {
 protected:
  // `order` and `wine` are read at the call, so a test that reassigns `order` sends the old wine
  // with the new order. `approval` goes in as raw JSON, hence the default text null.
  std::string on_wine(std::string_view kind, i64 value, std::string_view approval = "null") {
    return fill(R"({"orderId":"$","orderItemId":"$","kind":"$","value":$,"reason":"r","approval":$})", order,
                wine, kind, value, approval);
  }

  // `members` is spliced in right after the reason, so it has to begin with its own comma.
  std::string waiver(const std::string& line, std::string_view members = "") {
    return fill(R"({"orderItemId":"$","reason":"r"$})", line, members);
  }

  // Members are initialised in the order they are declared, so the order has to stand above the
  // wine that is added to it.
  std::string order = open_order();
  std::string wine = add(order, "wine");
  std::string approved = R"(,"approval":)" + approval_by("manager");
};

TEST_F(Discounts, EachIsTakenFromWhatTheOthersLeft) {
  add(order, "soup");
  // Ten percent of 995 is 99.5 and counts as 100, which leaves 895 of wine beside 300 of soup.
  submit("discount.apply", on_wine("percent", 1000));
  EXPECT_EQ(total(order), 1195);
  EXPECT_EQ(refusal("discount.apply", on_wine("amount", 896)),
            "INVARIANT: discount 896 exceeds remaining value 895");
  submit("discount.apply", on_wine("percent", 10000));
  EXPECT_EQ(refusal("discount.apply", on_wine("amount", 1)), "INVARIANT: nothing left to discount");

  // Without an orderItemId the discount falls on the whole order. The wine is down to 0 by now, so
  // half of the remaining 300 is 150.
  const auto half =
      submit("discount.apply", fill(R"({"orderId":"$","kind":"percent","value":5000,"reason":""})", order));
  EXPECT_EQ(total(order), 150);
  const auto removal = fill(R"({"discountId":"$"})", half.front().payload["discountId"].string_or());
  submit("discount.remove", removal);
  EXPECT_EQ(total(order), 300);
  EXPECT_EQ(refusal("discount.remove", removal), "ILLEGAL_STATE: discount already removed");
}

TEST_F(Discounts, FaultyOnesAreRefused) {
  EXPECT_EQ(refusal("discount.apply", on_wine("amount", 0)), "INVARIANT: discount value must be positive");
  EXPECT_EQ(refusal("discount.apply", on_wine("percent", 10001)), "INVARIANT: percent discount exceeds 100%");
  EXPECT_EQ(refusal("discount.remove", R"({"discountId":"d"})"), "NOT_FOUND: discount d not found");
  submit("item.void", waiver(wine));
  EXPECT_EQ(refusal("discount.apply", on_wine("amount", 1)), "ILLEGAL_STATE: item is voided");
  order = open_order();
  // The wine is voided as well, but the order it belongs to is checked first.
  EXPECT_EQ(refusal("discount.apply", on_wine("amount", 1)), "INVARIANT: item belongs to a different order");
}

TEST_F(Discounts, TheThresholdCountsMoneyNotPercent) {
  set("approvals.discountThresholdMinor", "100");
  EXPECT_EQ(refusal("discount.apply", on_wine("percent", 1000)),
            "APPROVAL_REQUIRED: applying this discount requires approval");
  // The first ten percent comes to 100 and reaches the threshold. The second is taken from 895,
  // comes to 90 and passes without an approver.
  submit("discount.apply", on_wine("percent", 1000, approval_by("manager")));
  submit("discount.apply", on_wine("percent", 1000));
  EXPECT_EQ(rows("SELECT amount_minor, approved_by_staff_id, approved_permission FROM discounts ORDER BY id"),
            "100|manager|order.discount\n90|NULL|NULL");
}

TEST_F(Discounts, ACompRecordsTheWholeLineOnce) {
  set("approvals.compThresholdMinor", "995");
  discount(order, wine, 95);
  // The wine is down to 900 after its discount, yet the threshold of 995 is met and 995 is
  // recorded: a comp is measured by the line's full price.
  EXPECT_EQ(refusal("item.comp", waiver(wine)), "APPROVAL_REQUIRED: comping this item requires approval");
  submit("item.comp", waiver(wine, approved));
  EXPECT_EQ(rows("SELECT amount_minor, staff_id, approved_by_staff_id, approved_permission FROM comps"),
            "995|owner|manager|order.comp");
  EXPECT_EQ(total(order), 0);
  EXPECT_EQ(refusal("item.comp", waiver(wine)), "ILLEGAL_STATE: item is comped");
  EXPECT_EQ(refusal("item.void", waiver(wine)), "ILLEGAL_STATE: item is comped");
}

TEST_F(Discounts, AnyoneVoidsAnUnsentLineBelowTheThreshold) {
  set("approvals.voidThresholdMinor", "500");
  set("approvals.voidFiredAlways", "true");
  act_as("waiter");
  EXPECT_EQ(refusal("item.void", waiver(wine)), "APPROVAL_REQUIRED: voiding this item requires approval");
  // The soup's 300 stays under the threshold of 500, while the wine's 995 does not. An unsent line
  // cannot have been made, so that claim is dropped from the event.
  EXPECT_TRUE(
      submit("item.void", waiver(add(order, "soup"), R"(,"made":true)")).front().payload["made"].is_null());
  EXPECT_EQ(rows("SELECT amount_minor, was_fired, approved_permission FROM voids"), "300|0|NULL");
}

TEST_F(Discounts, AFiredLineTakesThePermissionOrASecondPerson) {
  const auto soup = add(order, "soup");
  send(order);
  const auto needs_approval = "APPROVAL_REQUIRED: voiding a fired item requires approval";
  act_as("waiter");
  EXPECT_EQ(refusal("item.void", waiver(soup)), needs_approval);
  EXPECT_EQ(refusal("item.void", waiver(soup, R"(,"approval":)" + approval_by("manager", "0000"))),
            "APPROVAL_REQUIRED: approver's PIN invalid");
  act_as("owner");
  // The owner's own permission is enough here, so no approved permission is stored, and `made` is
  // kept because the soup was sent.
  EXPECT_EQ(submit("item.void", waiver(soup, R"(,"made":true)")).front().payload["made"], true);

  set("approvals.voidFiredAlways", "yes");
  // With this setting even the owner needs an approver. The wine went out in the same send as the
  // soup, so it counts as fired too.
  EXPECT_EQ(refusal("item.void", waiver(wine)), needs_approval);
  submit("item.void", waiver(wine, approved));
  EXPECT_EQ(rows("SELECT was_fired, approved_permission FROM voids ORDER BY id"), "1|NULL\n1|order.void");
}

}  // namespace
}  // namespace tessaron::test
