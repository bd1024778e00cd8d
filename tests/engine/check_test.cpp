/*
 * Splits one order into checks and reads the result back through the check queries, covering how
 * amounts are shared, how each check is paid and what is refused before and after a split. The
 * fixture opens an order of three soups worth 900 and prepares an uneven split of it, and most
 * tests start from those. The helpers only build JSON text; the tests submit it, and a refused
 * command leaves the order as it was for the next one.
 */
#include "queries/check.h"
#include "base/text.h"

#include "support/engine/till_test.h"

namespace tessaron::test {
namespace {

class Checks : public TillTest {
 protected:
  // Binds the order id at the time of the call, so a test that opens another order has to build
  // its split again.
  std::string split(std::string_view checks) {
    return fill(R"({"orderId":"$","checks":[$]})", order, checks);
  }

  // `members` is raw JSON placed after the lines and must bring its own leading comma, as in
  // `,"covers":3`.
  static std::string taking(const std::string& line, i64 qty, std::string_view members = "") {
    return fill(R"({"lines":[{"orderItemId":"$","qty":$}]$})", line, qty, members);
  }

  std::vector<CheckView> checks() { return must(queries::order_checks_view(db(), order)); }

  // Members are initialised in this order, and each needs the one before: the soup goes on the
  // order, and the halves name its id. 453 and 447 add up to the 900 owed.
  std::string order = open_order();
  std::string soup = add(order, "soup", 3);
  std::string halves = split(R"({"amountMinor":453},{"amountMinor":447})");
};

TEST_F(Checks, LinesCarryTheirDiscountsAndCoversTheirCharge) {
  set("charges",
      R"([{"id":"cover","label":"Cover","basis":"fixed_per_guest","amountMinor":100,"channels":["bar"]},
                     {"id":"service","label":"Service","basis":"percent","percentBp":1000,"channels":["bar"]}])");
  // Replaces the fixture's order, so the soup line has to be added and remembered anew as well.
  order = open_order(R"({"channel":"bar","guestCount":4})");
  soup = add(order, "soup", 3);
  discount(order, soup, 100);
  // A voided line must neither be charged nor have to appear on a check.
  submit("item.void", fill(R"({"orderItemId":"$","reason":""})", add(order, "wine")));
  // Soup is 900 less 100, covers are 4 × 100, and service is 10% of those 1200: 800 + 400 + 120.
  // The shares below mean nothing if this is off, so the test stops here.
  ASSERT_EQ(total(order), 1320);

  // Goods 267 and 533, covers 300 and 100, and 120 of service over those sums: 57 and 63.
  submit("order.split", split(taking(soup, 1, R"(,"covers":3)") + "," + taking(soup, 2, R"(,"covers":1)")));
  const auto views = checks();
  EXPECT_EQ(
      json::to_text(views.at(0)),
      fill(R"({"id":"$","orderId":"$","kind":"line","amountMinor":624,"paidMinor":0,"cashDueMinor":624,)"
           R"("covers":3,"seq":0,"lines":[{"orderItemId":"$","qty":1,"amountMinor":267}],)"
           R"("customerId":null,"customerDisplayName":null})",
           views.at(0).id, order, soup));
  // 533 + 100 + 63, which with the 624 of the first check makes up the 1320.
  EXPECT_EQ(views.at(1).amount_minor, 696);

  submit("order.unsplit", json::Object{{"orderId", order}});
  // One query looks at both tables, so neither checks nor their lines may outlive the split.
  EXPECT_EQ(rows("SELECT id FROM checks UNION SELECT check_id FROM check_lines"), "");
  // Only 3 of the 4 covers are claimed, so that number is not used: 267 of the 800 in goods takes
  // 174 of the 520 in charges, making 441.
  submit("order.split", split(taking(soup, 1, R"(,"covers":3)") + "," + taking(soup, 2)));
  EXPECT_EQ(checks().at(0).amount_minor, 441) << "without everyone's covers, all charges follow the goods";
}

TEST_F(Checks, EachIsRoundedAndPaidOnItsOwn) {
  set("payments.cashRounding", R"({"enabled":true,"incrementMinor":5})");
  submit("order.split", halves);
  // 453 goes up to 455 and, below, 447 goes down to 445: each check is rounded by itself, not the
  // bill of 900.
  EXPECT_EQ(checks().at(0).cash_due_minor, 455);
  pay(order, 500, fill(R"({"method":"cash","checkId":"$"})", checks().at(0).id));

  const auto views = checks();
  // The check is credited with the 453 it claimed, neither the rounded 455 nor the 500 handed
  // over, and owes nothing more.
  EXPECT_EQ(std::pair(views.at(0).paid_minor, views.at(0).cash_due_minor), std::pair(i64{453}, i64{0}));
  EXPECT_EQ(std::pair(views.at(1).paid_minor, views.at(1).cash_due_minor), std::pair(i64{0}, i64{445}));
  EXPECT_EQ(refusal("order.unsplit", json::Object{{"orderId", order}}),
            "ILLEGAL_STATE: a check has already been paid — undoing the split would need a refund");
}

TEST_F(Checks, ASplitHasToAccountForTheWholeBill) {
  // Their sum, 1001, is also wrong for this order, but the number of checks is refused first.
  std::vector<std::string> pennies(1001, R"({"amountMinor":1})");
  // 1 and 899 do add up to 900, so only the customer can be the reason for a refusal.
  const auto for_customer = [](const std::string& id) {
    return fill(R"({"amountMinor":1,"customerId":"$"},{"amountMinor":899})", id);
  };
  // Each case isolates one rule. The three huge amounts would wrap round to exactly 900 in 64
  // bits, the order's total, so the sum has to be taken wider than that. Taking 4 and -1 of the
  // soup adds up to its 3, so the quantity of each check is tested and not just their sum.
  const std::pair<std::string, std::string> cases[] = {
      {R"({"amountMinor":900})", "a split needs at least two checks"},
      {join(pennies, ","), "a bill cannot be split more than 1000 ways"},
      {R"({"covers":0},{})", "a check's covers must be positive"},
      {R"({"covers":10000},{})", "a check's covers may not exceed 9999"},
      {taking(soup, 3) + ",{}", "one order cannot mix line checks and amount checks"},
      {taking(soup, 1) + "," + taking(soup, 2, R"(,"amountMinor":600)"),
       "a line check's amount is derived from its lines, never sent"},
      {R"({"amountMinor":900},{})", "an amount check has to say what it claims"},
      {R"({"amountMinor":900},{"amountMinor":0})", "every check must claim a positive amount"},
      {R"({"amountMinor":600},{"amountMinor":200})", "the checks claim 800 against an order total of 900"},
      {R"({"amountMinor":9223372036854775807},{"amountMinor":9223372036854775807},{"amountMinor":902})",
       "the checks claim 18446744073709552516 against an order total of 900"},
      {taking(soup, 1) + "," + taking(soup, 1), fill("line $ is 3 on the order and 2 on the checks", soup)},
      {taking(soup, 4) + "," + taking(soup, -1), "a check cannot take none of a line"},
      {taking(soup, 3) + "," + taking("x", 1), "line x is not on this order, or is not owed by anybody"},
      {for_customer(add_customer("Embassy", "exempt")),
       "a VAT-exempt customer cannot be put on one check of a split order"},
  };
  // `checks` is the case's JSON here and hides the fixture's method of that name. Had one case
  // been accepted, the following ones would be refused as already split.
  for (const auto& [checks, expected] : cases)
    EXPECT_EQ(refusal("order.split", split(checks)), "INVARIANT: " + expected);
  EXPECT_EQ(refusal("order.unsplit", json::Object{{"orderId", order}}),
            "ILLEGAL_STATE: this order is not split");

  // The same amounts with an ordinary customer pass, which shows that the exemption alone caused
  // the refusal above.
  submit("order.split", split(for_customer(add_customer("Acme"))));
  EXPECT_EQ(checks().at(0).customer_display_name, "Acme");
  EXPECT_EQ(refusal("order.split", halves), "ILLEGAL_STATE: this order is already split");
}

TEST_F(Checks, TheBillCannotChangeUnderItsChecks) {
  // Has to come before the split, both to leave a discount to remove and because applying one
  // afterwards is refused. It brings the bill to 800, hence two checks of 400.
  const auto earlier_discount = discount(order, std::nullopt, 100);
  submit("order.split", split(R"({"amountMinor":400},{"amountMinor":400})"));
  const std::pair<std::string, std::string> changes[] = {
      {"item.add", entry(order, "wine").dump()},
      {"item.set_qty", fill(R"({"orderItemId":"$","qty":9})", soup)},
      {"item.void", fill(R"({"orderItemId":"$","reason":""})", soup)},
      {"discount.apply", fill(R"({"orderId":"$","kind":"amount","value":1,"reason":""})", order)},
      {"discount.remove", fill(R"({"discountId":"$"})", earlier_discount)},
      {"order.split_orders", fill(R"({"orderId":"$","children":[{},{}]})", order)},
  };
  for (const auto& [type, payload] : changes) {
    EXPECT_EQ(refusal(type, payload),
              "ILLEGAL_STATE: this order is already split into checks — undo that first")
        << type;
  }
}

TEST_F(Checks, APartlyPaidBillIsNotSplit) {
  pay(order, 100);
  const auto stranded =
      "ILLEGAL_STATE: money has already been taken against this order — splitting it now would strand that payment";
  // Dividing the bill into checks and dividing it into separate orders are refused for the same
  // reason.
  EXPECT_EQ(refusal("order.split", halves), stranded);
  EXPECT_EQ(refusal("order.split_orders", fill(R"({"orderId":"$","children":[{},{}]})", order)), stranded);
}

TEST_F(Checks, ThePreviewOfAnEvenSplitIsBounded) {
  // Leaves 898 to share. Split three ways that is 299 each with 1 over, which goes to the first
  // share.
  discount(order, std::nullopt, 2);
  EXPECT_THAT(must(queries::even_split_amounts(db(), order, 3)), testing::ElementsAre(300, 299, 299));
  // A count below one gives an empty list, not an error.
  EXPECT_THAT(must(queries::even_split_amounts(db(), order, -1)), testing::IsEmpty());
  // 1000 ways is still allowed, though 898 cannot give every share something.
  EXPECT_EQ(must(queries::even_split_amounts(db(), order, 1000)).size(), 1000);
  EXPECT_EQ(error_of(queries::even_split_amounts(db(), order, 1001)),
            "a bill cannot be split more than 1000 ways");
  // An unknown order is an error even when no shares are asked for.
  EXPECT_FALSE(queries::even_split_amounts(db(), "gone", 0));
}

}  // namespace
}  // namespace tessaron::test
