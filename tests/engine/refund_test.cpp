/*
 * Gives back money and goods from one paid order and checks how the two commands share their
 * limits. Money is bounded by what a tender paid less all earlier refunds, and goods by the sold
 * quantity of a line less all earlier returns. A return can carry refunds of its own, which count
 * against the same tender as separate ones. The tests look at refusal texts, at rows in the tables
 * and at the views that queries build from them.
 */
#include "queries/order_view.h"
#include "queries/tender.h"
#include "support/engine/till_test.h"

namespace tessaron::test {
namespace {

using json::Array;
using json::Object;

/// Two beers and a burger, 2100, paid with 2500 in cash.
class Refund : public TillTest {
 protected:
  // The order of steps matters: cash needs an open register, and the payment has to cover the
  // lines already added. Of the 2500 given, 400 is change, so 2100 can be refunded.
  void SetUp() override {
    open_register();
    order = open_order();
    beers = add(order, "beer", 2);
    add(order, "burger");
    cash = made(pay_by(order, "cash", 2500), "tenderId");
  }

  // Has no reason by itself, since inside a return the reason of the return applies. A separate
  // refund goes through the helper that adds one.
  json::Value money(i64 amount_minor, const Payload& more = "{}") const {
    return with(Object{{"originalTenderId", cash}, {"amountMinor", amount_minor}}, more);
  }
  json::Value refund(i64 amount_minor) const { return money(amount_minor, R"({"reason":"cold"})"); }

  // The quantity is in thousandths, so 1000 is one beer and the line holds 2000.
  json::Value beer(i64 qty_milli) const {
    return Object{{"orderItemId", beers}, {"qtyMilli", qty_milli}, {"restock", true}};
  }
  json::Value goods_return(Array lines, Array refunds = {}) const {
    return Object{{"orderId", order}, {"lines", lines}, {"refunds", refunds}, {"reason", " flat "}};
  }

  std::string order, beers, cash;
};

TEST_F(Refund, RefundsAndReturnsShareWhatATenderPaid) {
  submit("refund.apply", refund(1000));
  // After 1000 went back, 1100 are left. The first 600 brings that down to 500, and the second is
  // measured against this remainder, not against the 1100.
  EXPECT_EQ(refusal("return.apply", goods_return({beer(1000)}, {money(600), money(600)})),
            "INVARIANT: refund 600 exceeds refundable 500");
  // This passes because the refused return left nothing behind. Had its first 600 been kept, there
  // would be just 500 to give.
  submit("return.apply", goods_return({beer(1000)}, {money(600)}));
  EXPECT_EQ(refusal("refund.apply", refund(501)), "INVARIANT: refund 501 exceeds refundable 500");
  submit("refund.apply", refund(500));

  EXPECT_EQ(must(queries::order_tenders(db(), order))[0].refunded_minor, 2100);
  // The refund made within a return carries the id of that return and its reason without the outer
  // spaces.
  EXPECT_EQ(rows("SELECT amount_minor, method, reason, return_id IS NOT NULL FROM refunds ORDER BY id"),
            "1000|cash|cold|0\n600|cash|flat|1\n500|cash|cold|0");
}

TEST_F(Refund, ALineShowsWhatReturnsHaveBroughtBackOfIt) {
  submit("return.apply", goods_return({beer(1000)}));
  submit("return.apply", goods_return({beer(500)}));

  const auto order_view = must(queries::order_view(db(), order));
  ASSERT_TRUE(order_view);
  ASSERT_EQ(order_view->items.size(), 2);
  EXPECT_EQ(order_view->items[0].id, beers);
  EXPECT_EQ(order_view->items[0].returned_milli, 1500);
  EXPECT_EQ(order_view->items[1].returned_milli, 0);
  // Of the 2000 sold, 1500 are back, so 500 is the most that a further return may name.
  EXPECT_EQ(refusal("return.apply", goods_return({beer(501)})),
            "INVARIANT: more of that line than was sold and not yet returned");
}

// A figure that could not be paid out by anyone is refused first, so no approval is asked for in
// vain.
TEST_F(Refund, TheFiguresAreCheckedBeforeTheRightToRefund) {
  act_as("waiter");
  EXPECT_EQ(refusal("refund.apply", refund(0)), "INVARIANT: amount must be positive");
  EXPECT_EQ(refusal("refund.apply", refund(2101)), "INVARIANT: refund 2101 exceeds refundable 2100");
  EXPECT_EQ(refusal("refund.apply", refund(1)), "APPROVAL_REQUIRED: refunding a tender requires approval");
  EXPECT_EQ(refusal("return.apply", goods_return({beer(1)})),
            "APPROVAL_REQUIRED: returning goods requires approval");

  const Object approved{{"approval", parsed(approval_by("manager"))}};
  submit("refund.apply", with(refund(1), approved));
  submit("return.apply", with(goods_return({beer(1)}, {money(1)}), approved));
  // Both rows keep the waiter as the one who acted and the manager as the one who approved, for
  // the separate refund and for the one inside the return.
  EXPECT_EQ(rows("SELECT staff_id, approved_by_staff_id, approved_permission FROM refunds"),
            "waiter|manager|order.refund\nwaiter|manager|order.refund");
}

TEST_F(Refund, AReturnNamesWhatWasSoldAndPaidOnItsOrder) {
  // Leaves 500 of the beer line, which the cases with 501 and 500 below are cut to.
  submit("return.apply", goods_return({beer(1500)}));
  const auto other = bill(100);
  // Pays half of the other bill, so that order stays open and its tender belongs to a different
  // order than the return.
  const auto other_cash = made(pay_by(other, "cash", 50), "tenderId");
  const auto one = goods_return({beer(1)});

  // The last case has to stay last: it is accepted and uses up the rest of the line. The ones
  // before it are refused and take nothing from it.
  const std::pair<json::Value, std::string_view> cases[] = {
      {with(one, R"({"orderId":"x"})"), "NOT_FOUND: order x not found"},
      {with(one, Object{{"orderId", other}}),
       "ILLEGAL_STATE: only a paid, closed order can have goods returned"},
      {goods_return({}), "INVARIANT: a return names at least one line"},
      {with(one, R"({"reason":" "})"), "INVARIANT: a return needs a reason"},
      {goods_return({beer(1), beer(1)}), "INVARIANT: a line appears twice in one return"},
      {goods_return({with(beer(1), R"({"orderItemId":"x"})")}), "NOT_FOUND: that line is not on this order"},
      {goods_return({beer(0)}), "INVARIANT: more of that line than was sold and not yet returned"},
      {goods_return({beer(501)}), "INVARIANT: more of that line than was sold and not yet returned"},
      {goods_return({beer(1)}, {money(0)}), "INVARIANT: a refund is more than nothing"},
      {goods_return({beer(1)}, {money(1, Object{{"originalTenderId", other_cash}})}),
       "INVARIANT: money goes back to a payment of this order"},
      {goods_return({beer(500)}), "(accepted)"},
  };
  for (const auto& [payload, expected] : cases) EXPECT_EQ(refusal("return.apply", payload), expected);
}

TEST_F(Refund, AfterItsDayMoneyGoesBackOnlyWithGoods) {
  set("returns.windowDays", "14");
  // Fourteen days after the sale is the last day inside the window, as the first row below shows
  // with its 0.
  clock.advance(std::chrono::days(14));
  EXPECT_EQ(refusal("refund.apply", refund(1)), "ILLEGAL_STATE: refunds are same-business-date only in v1");
  submit("return.apply", goods_return({beer(1000)}, {money(450)}));
  clock.advance(std::chrono::days(1));
  // One day later the return is still accepted but is marked as beyond the window. The limit flags
  // a return here and does not block it.
  submit("return.apply", goods_return({beer(1000)}));

  EXPECT_EQ(rows("SELECT sale_business_date, business_date, beyond_window FROM returns ORDER BY id"),
            "2026-03-10|2026-03-24|0\n2026-03-10|2026-03-25|1");
  EXPECT_EQ(rows("SELECT business_date FROM refunds"), "2026-03-24");
}

TEST_F(Refund, ATenderOfAnUnknownMethodIsNamedOnlyToThoseWhoMayRefund) {
  // Methods are compared with their case, so "Cash" is unknown although "cash" is a valid method.
  tamper("UPDATE tenders SET method = 'Cash'");
  act_as("waiter");
  // The waiter hears about the missing approval and not about the odd method, unlike a wrong
  // amount, which is reported before the right is checked.
  EXPECT_EQ(refusal("refund.apply", refund(1)), "APPROVAL_REQUIRED: refunding a tender requires approval");
  act_as("owner");
  EXPECT_EQ(refusal("refund.apply", refund(1)), "INVARIANT: tender has unknown method Cash");
  EXPECT_EQ(refusal("return.apply", goods_return({beer(1)}, {money(1)})),
            "INVARIANT: tender has unknown method Cash");
}

TEST_F(Refund, AWindowThatDoesNotReadIsThirtyDays) {
  // Zero, negative numbers and words all fall back to 30, while spaces around a good number do no
  // harm. Five returns of a thousandth each stay far below the 2000 sold.
  for (const auto& [window, days] : {std::pair{"0", 30}, {"-3", 30}, {"a week", 30}, {"", 30}, {" 7 ", 7}}) {
    set("returns.windowDays", window);
    EXPECT_EQ(submit("return.apply", goods_return({beer(1)}))[0].payload["windowDays"], days) << window;
  }
}

TEST_F(Refund, RestocksTheReturnedShareOncePerStockUnit) {
  // The keg appears twice, so its shares must be added: 330 and 20 make 350 for each whole beer.
  tamper(R"(UPDATE order_items SET stock_components =
      '[{"unit":"keg","perMilli":330},{"unit":"lime","perMilli":1},{"unit":"keg","perMilli":20}]')");
  const auto restocked = [&](i64 qty_milli) {
    const auto events = submit("return.apply", goods_return({beer(qty_milli)}));
    std::string units;
    for (const auto& movement : events[0].payload["lines"][0]["restocked"].elements()) {
      units += fmt::format("{}={} ", movement["stockUnitId"].string_or(), movement["qtyMilli"].dump());
    }
    return units;
  };

  // Inventory is not yet switched on, so the return goes through without moving any stock.
  EXPECT_EQ(restocked(500), "");
  set("inventory.enabled", "true");
  // 350 times 0.499 is 174.65, which rounds to 175. The lime comes to 0.499, rounds to nothing and
  // is left out.
  EXPECT_EQ(restocked(499), "keg=175 ");
  // At exactly a half the lime rounds up to 1 and appears in the list.
  EXPECT_EQ(restocked(500), "keg=175 lime=1 ");
}

}  // namespace
}  // namespace tessaron::test
