// One evening in a bistro, from the float to the count. Every figure was worked out by hand.
#include "projection/read_model.h"
#include "queries/check.h"
#include "queries/order_view.h"
#include "queries/register.h"
#include "support/engine/till_test.h"

namespace tessaron::test {
namespace {

using json::Array;
using json::Object;

/// A cover of 100 a head, 10 % service on the food alone, cash rounded to 5, and 2 % for paying by Amex.
class Evening : public TillTest {
 protected:
  Evening() {
    set("charges", R"([
        {"id":"cover","label":"Cover","basis":"fixed_per_guest","amountMinor":100,"channels":["dine_in"]},
        {"id":"service","label":"Service","basis":"percent","percentBp":1000,"appliesToFixedCharges":false,
         "channels":["dine_in"]}])");
    set("payments.cashRounding", R"({"enabled":true,"incrementMinor":5})");
    set("payments.methods",
        R"([{"id":"amex","label":"Amex","kind":"card","surcharge":{"basis":"percent","percentBp":200}}])");
    set("receipt", R"({"numbering":{"mode":"local","start":100}})");
  }

  // The guest count drives the cover charge: three guests owe 300 before they order.
  std::string seat(i64 guests) { return open_order(Object{{"guestCount", guests}}); }

  // `heads_key` names the member that carries the one guest of this part: "covers" when splitting
  // into checks, "guestCount" when splitting into orders.
  static Object taking(const std::string& line, i64 qty, const char* heads_key) {
    return {{"lines", Array{Object{{"orderItemId", line}, {"qty", qty}}}}, {heads_key, 1}};
  }

  void one_bill_by_card_and_cash() {
    const auto order = seat(3);
    const auto burgers = add(order, "burger", 2, with_cheese);
    const auto beers = add(order, "beer", 3);
    // Olives are sold by weight in thousandths: 335 of them at 2400 for a whole unit make 804.
    add(order, "olives", 1, R"({"qtyMilli":335})");
    send(order);
    const Object regulars{{"orderId", order}, {"reason", "regulars"}};
    submit("discount.apply",
           with(regulars, Object{{"orderItemId", burgers}, {"kind", "percent"}, {"value", 1000}}));
    // No line is named, so the 100 comes off the order as a whole, after the burgers have lost
    // 270.
    submit("discount.apply", with(regulars, R"({"kind":"amount","value":100})"));
    // 2700 + 1350 + 804 - 270 - 100 = 4484, with 448 service and 300 cover.
    EXPECT_EQ(total(order), 5232);

    // The surcharge is 2 % of 2000 and is contained in the 2040, so just 2000 goes towards the
    // 5232. It also raises the order's final total to 5272. The tip comes on top of the amount.
    pay_by(order, "card", 2040, R"({"methodId":"amex","surchargeMinor":40,"tipMinor":200})");
    // 3232 are left, 3230 in cash, so 770 come back.
    const auto cash = made(pay_by(order, "cash", 4000, R"({"tipMinor":100})"), "tenderId");
    // The corrected tip replaces the first one, so the drawer counts 50 and not 100 or 150.
    submit("tender.set_tip", Object{{"tenderId", cash}, {"amountMinor", 50}, {"reason", "misheard"}});
    // One beer of the three goes back for its bare price of 450, without a share of the service.
    // The order's closed total stays at 5272 all the same.
    submit("return.apply",
           Object{{"orderId", order},
                  {"lines", Array{Object{{"orderItemId", beers}, {"qtyMilli", 1000}, {"restock", true}}}},
                  {"refunds", Array{Object{{"originalTenderId", cash}, {"amountMinor", 450}}}},
                  {"reason", "unopened"}});
  }

  void three_even_checks() {
    const auto order = seat(2);
    add(order, "burger");
    add(order, "olives", 1, R"({"qtyMilli":127})");
    send(order);
    // 1200 + 305 = 1505, with 151 service and 200 cover.
    EXPECT_THAT(must(queries::even_split_amounts(db(), order, 3)), testing::ElementsAre(619, 619, 618));

    const auto checks =
        split_into_checks(order, R"([{"amountMinor":619},{"amountMinor":619},{"amountMinor":618}])");
    // 619 rounds up to 620 in cash, so nothing comes back and the rounding adds 1.
    pay_by(order, "cash", 620, Object{{"checkId", checks[0]}});
    const auto card = made(pay_by(order, "card", 619, Object{{"checkId", checks[1]}}), "tenderId");
    pay_by(order, "cash", 1000, Object{{"checkId", checks[2]}});  // 620 in cash, so 380 come back.
    // This tip belongs to a card payment, so it does not appear among the cash tips of the drawer.
    submit("tender.add_tip", Object{{"tenderId", card}, {"amountMinor", 150}});
  }

  void checks_by_what_each_had() {
    const auto order = seat(2);
    const auto burger = add(order, "burger");
    const auto beers = add(order, "beer", 2);
    send(order);
    const auto checks =
        split_into_checks(order, json::Value(Array{taking(burger, 1, "covers"), taking(beers, 2, "covers")}));
    // With its cover each is at 1300 and 1000; the 210 of service divide 119 to 91. Cash rounds 1091 down.
    pay_by(order, "card", 1419, Object{{"checkId", checks[0]}});
    const auto cash = made(pay_by(order, "cash", 1090, Object{{"checkId", checks[1]}}), "tenderId");
    // Together with the 450 for the returned beer this makes the two refunds and the 750 in the
    // register's report.
    submit("refund.apply", Object{{"originalTenderId", cash}, {"amountMinor", 300}, {"reason", "warm beer"}});
  }

  void orders_by_what_each_had() {
    const auto order = seat(2);
    const auto beers = add(order, "beer", 3);
    send(order);
    const auto parts = split_into_orders(
        order, json::Value(Array{taking(beers, 1, "guestCount"), taking(beers, 2, "guestCount")}));
    pay_by(parts[0], "cash", 1000);  // 450 + 45 + 100 = 595, so 405 come back.
    // The split leaves this part with two beers, their service and one guest's cover, 1090 in all.
    pay_by(parts[1], "card", 900 + 90 + 100);
  }

  void orders_by_share() {
    const auto order = seat(2);
    add(order, "burger", 2);
    const auto spilt = add(order, "beer");
    send(order);
    // The comp takes the beer out of the base for the service as well, which would otherwise be
    // 285 instead of 240.
    submit("item.comp", Object{{"orderItemId", spilt}, {"reason", "spilt"}});
    // 2400, with 240 service and 200 cover.
    const auto parts = split_into_orders(order, R"([{"amountMinor":2000},{"amountMinor":840}])");
    pay_by(parts[0], "card", 2000);
    pay_by(parts[1], "cash", 840);
  }

  void move_cash(std::string_view kind, i64 amount_minor) {
    submit("cash.move", Object{{"kind", kind}, {"amountMinor", amount_minor}, {"reason", "evening"}});
  }

  std::vector<OrderView> orders() {
    std::vector<OrderView> views;
    // Sorting by id has to give the order in which the bills were closed, because the receipt
    // numbers are checked as a rising run.
    for (const auto& id : must(db().all<std::string>("SELECT id FROM orders ORDER BY id"))) {
      views.push_back(must(queries::order_view(db(), id)).value());
    }
    return views;
  }

  json::Value drawer(const std::string& session) {
    return json::to_value(must(queries::register_session_row(db(), session)));
  }
};

TEST_F(Evening, EndsInARegisterThatBalances) {
  const auto session = open_register(10'000);
  move_cash("pay_in", 2000);
  one_bill_by_card_and_cash();
  three_even_checks();
  checks_by_what_each_had();
  orders_by_what_each_had();
  orders_by_share();
  move_cash("drop", 5000);
  move_cash("payout", 350);

  std::vector<i64> closed_totals;
  for (const auto& order : orders()) {
    // Orders without a receipt number are passed over and do not use up a number, so the seven
    // totals below belong to receipts 100 to 106.
    if (!order.receipt_number) continue;
    EXPECT_EQ(order.receipt_number, 100 + std::ssize(closed_totals));
    EXPECT_EQ(order.paid_minor, order.total_minor);
    closed_totals.push_back(order.total_minor);
  }
  // These add up to 14163, the same figure that the register reports as its payments: 7168 by card
  // and 6995 in cash.
  EXPECT_THAT(closed_totals, testing::ElementsAre(5272, 1856, 2510, 595, 1090, 2000, 840));

  // 10000 + 8550 - 1555 + 50 - 750 + 2000 - 5350. The roundings, -2 + 1 + 2 - 1, cancel out.
  const auto closed = submit("register.close", R"({"countedMinor":12945})");
  // The count equals the expected cash, so nothing is over or short.
  EXPECT_EQ(closed[0].payload["overShortMinor"], 0);
  const auto report = drawer(session);
  // The expected figures are laid over the report itself, so just the members named here are
  // compared. The cash amount is what was tendered less the change, 8550 - 1555, and the drops
  // contain the payout: 5000 + 350.
  EXPECT_EQ(report, with(report, R"({
      "cashTenderedMinor":8550,"cashChangeMinor":1555,"cashTipsMinor":50,"cashRefundsMinor":750,
      "payInsMinor":2000,"dropsMinor":5350,"expectedMinor":12945,"refundsCount":2,"openOrdersCount":null,
      "payments":[{"method":"card","count":5,"amountMinor":7168},{"method":"cash","count":6,"amountMinor":6995}],
      "grandPaymentsMinor":14163,"grandRefundsMinor":750})"));

  // The views are taken before the rebuild and compared after it: replaying the events must give
  // the same orders and the same drawer as handling the commands one by one did.
  const auto views = json::to_value(orders());
  must(projection::rebuild_read_model(db()));
  EXPECT_EQ(json::to_value(orders()), views);
  EXPECT_EQ(drawer(session), report);
}

}  // namespace
}  // namespace tessaron::test
