/*
 * Takes orders through selling, kitchen, payment, correction and return, and follows the stock at
 * each step. A shelf reads "on hand|reserved": a line reserves its goods when it is added, and
 * they leave the shelf when the order is settled or the made dish is wasted. Settling also stamps
 * the cost on the line, and reopening undoes both. The steps of a test share one shelf, so each
 * figure follows from those before it.
 */
#include "queries/stock.h"
#include "queries/supply_usage.h"
#include "support/engine/stock_test.h"

namespace tessaron::test {
namespace {

using json::Array;
using json::Object;
using std::chrono::minutes;

/// Ten beers are on the shelf, at 90 each.
class StockSelling : public StockTest {
 protected:
  // The id in `beer` is initialised before this body runs and must match the one the engine builds
  // from brand and item. The minute that passes keeps the delivery apart from the sales that
  // follow.
  StockSelling() {
    submit("inventory.track", R"({"brand":"house","catalogItemId":"beer"})");
    receive(beer, 10000, R"({"unitCostMinor":90})");
    clock.advance(minutes(1));
  }

  /// A correction of an order or a line, with its reason and a manager's approval.
  void correct(const std::string& type, const Payload& subject) {
    // The approval is made anew for each correction, so no two commands share one.
    submit(type, with(subject, Object{{"reason", "x"}, {"approval", parsed(approval_by("manager"))}}));
  }

  std::string line_cost(const std::string& line_id) {
    return rows("SELECT cost_minor, cost_stamped FROM order_items WHERE id = ?1", line_id);
  }

  /// "sold/orders" for each row of a unit's sales.
  std::string sales(const std::string& unit_id) {
    // Rows come newest first. An order that is still open adds nothing, and a unit with no sales
    // gives an empty text.
    std::string text;
    for (const auto& row : must(queries::stock_sales_of_unit(db(), unit_id))) {
      text += fmt::format("{}/{} ", row.sold_milli, row.order_count);
    }
    return text;
  }

  const std::string beer = "item:house:beer";
};

TEST_F(StockSelling, ANestedRecipeIsSoldWastedAndReturned) {
  const auto oil = track("Oil");
  const auto vinegar = track("Vinegar");
  const auto dressing = track("Dressing");
  receive(oil, 10000, R"({"unitCostMinor":800})");
  receive(vinegar, 5000, R"({"unitCostMinor":200})");
  // One batch of 1000 takes 600 of oil and 400 of vinegar, so 50 of dressing comes to 30 and 20.
  // An expanded unit is not held itself, and its own shelf stays "NULL|0".
  submit("inventory.update_unit", recipe(dressing, "expanded", 1000, {{oil, 600}, {vinegar, 400}}));
  load_catalog("deli", fill(R"({"brands":[{"brand":"deli","sections":[{"id":"all","items":[
      {"id":"salad","name":{"en":"Salad"},"priceMinor":900,
       "stockComponents":[{"unit":"$","perMilli":50},{"unit":"$","perMilli":10}],
       "modifications":[{"slug":"extras","options":[
         {"slug":"wet","priceDeltaMinor":0,"stockComponents":[{"unit":"$","perMilli":25}]}]}]}]}]}]})",
                            dressing, oil, dressing));
  const Payload salad = R"({"brand":"deli","unitPriceMinor":900})";

  // A salad takes 40 of oil and 20 of vinegar, and its extra dressing 15 and 10.
  const auto order = open_order();
  const auto eaten = add(order, "salad", 3, salad);
  const auto dropped = add(
      order, "salad", 1,
      with(salad,
           R"({"modifiers":[{"groupId":"extras","modifierId":"wet","name":"Wet","priceDeltaMinor":0}]})"));
  // Four salads and one extra: 4 × 40 + 15 = 175 of oil, and 4 × 20 + 10 = 90 of vinegar.
  EXPECT_EQ(shelf(oil) + " " + shelf(vinegar) + " " + shelf(dressing), "10000|175 5000|90 NULL|0");

  send(order);
  // The dish was made, so its 55 of oil leaves the shelf at once and the other three salads keep
  // their 120.
  correct("item.void", Object{{"orderItemId", dropped}, {"made", true}});
  EXPECT_EQ(shelf(oil), "9945|120");

  // The sale keeps the recipe that it was made by.
  submit("inventory.update_unit", recipe(dressing, "expanded", 1000, {{oil, 1000}}));
  const auto card = made(pay(order, 2700), "tenderId");
  // By the new recipe three salads would take 180 of oil and no vinegar. They take 120 and 60, as
  // when they were added.
  EXPECT_EQ(shelf(oil) + " " + shelf(vinegar), "9825|0 4910|0");
  EXPECT_EQ(line_cost(eaten), "108|1") << "0.12 × 800 + 0.06 × 200";
  // A voided line is never sold, so paying the order leaves it without a cost and without the
  // stamp.
  EXPECT_EQ(line_cost(dropped), "NULL|0");

  submit("return.apply", Object{{"orderId", order},
                                {"lines", Array{Array{eaten, 1000, true}}},
                                {"refunds", Array{Array{card, 900}}},
                                {"reason", "unopened"}});
  EXPECT_EQ(shelf(oil), "9865|0");
  // Only the waste and the return are found: the sale lowers the shelf without a movement of its
  // own.
  EXPECT_EQ(rows("SELECT kind, delta_milli, reason, note, reference FROM stock_movements "
                 "WHERE stock_unit_id = ?1 AND kind != 'receive' ORDER BY rowid",
                 vinegar),
            fmt::format("void|-30|waste|x|#{0}\nreturn|20|NULL|unopened|{0}",
                        rows("SELECT order_number FROM orders")));
}

TEST_F(StockSelling, ReservedStockFollowsEveryChangeOfALine) {
  const auto order = open_order();
  const auto line = add(order, "beer", 2);
  submit("item.set_qty", Object{{"orderItemId", line}, {"qty", 3}});
  const auto comped = add(order, "beer", 2);
  const auto removed = add(order, "beer");
  EXPECT_EQ(shelf(beer), "10000|6000");
  submit("item.remove", Object{{"orderItemId", removed}});
  EXPECT_EQ(shelf(beer), "10000|5000");
  // A comped line stops holding its two beers, and the shelf stays at 10000.
  correct("item.comp", Object{{"orderItemId", comped}});
  EXPECT_EQ(shelf(beer), "10000|3000");

  const auto share_of = [&](i64 qty) {
    return Object{{"lines", Array{Object{{"orderItemId", line}, {"qty", qty}}}}};
  };
  // The split shares three beers as 1 and 2. The total held must not change, only the number of
  // orders that hold it, and joining them again must not count a beer twice.
  split_into_orders(order, json::Value(Array{share_of(1), share_of(2)}));
  EXPECT_EQ(shelf(beer), "10000|3000");
  EXPECT_EQ(must(queries::stock_reservations_of_unit(db(), beer)).size(), 2);
  submit("order.unsplit_orders", Object{{"orderId", order}});
  EXPECT_EQ(shelf(beer), "10000|3000");
  correct("order.void", Object{{"orderId", order}});
  EXPECT_EQ(shelf(beer), "10000|0");
}

TEST_F(StockSelling, ACountAddsBackWhatTheKitchenHolds) {
  const auto order = open_order();
  add(order, "beer", 2);
  send(order);
  add(order, "beer");
  EXPECT_EQ(must(queries::stock_units_view(db())).front().in_kitchen_milli, 2000);

  count(beer, 7000);
  // The two beers sent to the kitchen are off the shelf but not yet sold, so they are added back:
  // 7000 + 2000 − 10000 = −1000. The third was not sent and counts as still standing there.
  // Payment then takes all three from 9000.
  EXPECT_EQ(rows("SELECT counted_milli, held_milli, delta_milli FROM stock_movements WHERE kind = 'count'"),
            "7000|2000|-1000");
  pay(order, 1350);
  EXPECT_EQ(shelf(beer), "6000|0");
}

TEST_F(StockSelling, AReopenedOrderIsCostedAfreshAndAGapIsNotZero) {
  submit("inventory.track", R"({"brand":"house","catalogItemId":"olives"})");
  const auto order = open_order();
  const auto beers = add(order, "beer", 2);
  const auto olives = add(order, "olives", 1, R"({"qtyMilli":250})");
  pay(order, 1500);
  // The olives have no cost, so they are stamped with NULL. Treating the gap as 0 would make them
  // look free.
  EXPECT_EQ(line_cost(beers) + " " + line_cost(olives), "180|1 NULL|1");
  EXPECT_EQ(shelf("item:house:olives"), "NULL|0");

  correct("order.reopen", Object{{"orderId", order}});
  EXPECT_EQ(shelf(beer) + " " + line_cost(beers), "10000|2000 NULL|0");

  submit("costing.set_unit_cost", Object{{"stockUnitId", beer}, {"unitCostMinor", 100}});
  add(order, "beer");
  // A write-off settles the order as a payment does: three beers leave the shelf, and the first
  // line is costed at today's 100 instead of the earlier 90.
  correct("order.write_off", Object{{"orderId", order}});
  EXPECT_EQ(shelf(beer) + " " + line_cost(beers), "7000|0 200|1");
}

TEST_F(StockSelling, ABillSplitIntoSharesLeavesTheShelfWithItsLastPart) {
  const auto order = open_order();
  const auto beers = add(order, "beer", 2);
  const auto parts = split_into_orders(order, R"([{"amountMinor":400},{"amountMinor":500}])");
  pay(parts[0], 400);
  add(open_order(), "beer");
  // With one share still unpaid, both beers remain reserved beside the one on the other order, and
  // no sale is told.
  EXPECT_EQ(shelf(beer) + " " + sales(beer), "10000|3000 ");

  pay(parts[1], 500);
  // The two shares count as one order in the sales, and the line is costed once.
  EXPECT_EQ(shelf(beer) + " " + line_cost(beers) + " " + sales(beer), "8000|1000 180|1 2000/1 ");

  for (const auto& part : parts) correct("order.reopen", Object{{"orderId", part}});
  EXPECT_EQ(shelf(beer) + " " + line_cost(beers), "10000|3000 NULL|0");
  // Closing both shares takes the beers from the shelf again, once and not once for each share.
  for (const auto& part : parts) submit("order.close", Object{{"orderId", part}});
  EXPECT_EQ(shelf(beer), "8000|1000");
}

TEST_F(StockSelling, SalesAreToldByStretchAndByWindow) {
  // Each call sells `qty` beers and one more on a second line, at 450 each. The clock moves on
  // afterwards, so that no sale falls at the same moment as the count.
  const auto sell = [&](i64 qty, const Payload& head) {
    const auto order = open_order(head);
    add(order, "beer", qty);
    add(order, "beer");
    pay(order, 450 * (qty + 1));
    clock.advance(minutes(1));
  };
  sell(1, R"({"guestCount":4})");
  sell(2, "{}");
  count(beer, 5000);
  clock.advance(minutes(1));
  sell(1, R"({"orderType":"take_away","channel":"takeaway","tableId":null})");
  add(open_order(), "beer");

  // The count parts the sales: 2000 after it, and 2000 + 3000 from two orders before it.
  EXPECT_EQ(sales(beer), "2000/1 5000/2 ");
  // The id is matched whole, so the beginning of a longer id finds nothing.
  EXPECT_EQ(sales("item:house:bee"), "");
  // The text is compared whole, which fixes the order of the keys as well. Both pieces of the
  // take-away order count as to go though neither line says so, and the open order shows only as
  // 1000 reserved.
  EXPECT_EQ(
      json::to_text(must(queries::query_supply_usage(db(), "2026-03-01", "2026-03-10"))),
      R"({"fromDate":"2026-03-01","toDate":"2026-03-10","firstTradingDate":"2026-03-10","orders":3,)"
      R"("takeAwayOrders":1,"dineInOrders":2,"covers":4,"dineInWithoutCovers":1,"toGoPieces":2,)"
      R"("receiptsPrinted":0,"items":[{"brand":"house","catalogItemId":"beer","pieces":7,"toGoPieces":2}],)"
      R"("stock":[{"stockUnitId":"item:house:beer","catalogItemId":"beer","name":null,"unit":null,)"
      R"("onHandMilli":3000,"reservedMilli":1000,"soldMilli":7000}]})");
}

}  // namespace
}  // namespace tessaron::test
