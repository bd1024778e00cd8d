// Figures of the stock ledger worked out by hand: where each rounding falls, and what each act writes.
#include "queries/stock.h"
#include "queries/supply_usage.h"
#include "support/engine/stock_test.h"

namespace tessaron::test {
namespace {

using json::Array;
using json::Object;

/// A deli whose dishes take odd amounts of three units: one costs 1.25 minor units a whole unit, one 0.499,
/// and one has no cost at all.
class StockFigures : public StockTest {
 protected:
  // Member initialisers run before this body, so the three units are already tracked when they are
  // received and named in the catalog. The ids fill the `$` marks from left to right, so a
  // component added between two others needs its id at the same place in the list. The packs give
  // costs finer than one minor unit: 5 ÷ 4 is kept as 1250 thousandths, and 1 ÷ 2.004 as 499.
  StockFigures() {
    receive(dear, 4000, R"({"packMilli":4000,"packCostMinor":5})");
    receive(cheap, 2004, R"({"packMilli":2004,"packCostMinor":1})");
    load_catalog("deli", fill(R"({"brands":[{"brand":"deli","sections":[{"id":"all","items":[
        {"id":"pair","name":{"en":"Pair"},"priceMinor":100,
         "stockComponents":[{"unit":"$","perMilli":100},{"unit":"$","perMilli":1}]},
        {"id":"half","name":{"en":"Half"},"priceMinor":100,"stockComponents":[{"unit":"$","perMilli":400}]},
        {"id":"gap","name":{"en":"Gap"},"priceMinor":100,
         "stockComponents":[{"unit":"$","perMilli":100},{"unit":"$","perMilli":1}]},
        {"id":"rice","name":{"en":"Rice"},"priceMinor":100,"soldBy":"kg",
         "stockComponents":[{"unit":"$","perMilli":333}],
         "modifications":[{"slug":"extras","options":[
           {"slug":"sauce","priceDeltaMinor":0,"stockComponents":[{"unit":"$","perMilli":150}]}]}]},
        {"id":"pinch","name":{"en":"Pinch"},"priceMinor":100,"soldBy":"kg",
         "stockComponents":[{"unit":"$","perMilli":1}]}]}]}]})",
                              dear, cheap, dear, dear, uncosted, dear, cheap, uncosted));
  }

  // Sells one piece at 100. `more` is laid over the brand and price, to add a weight or modifiers.
  std::string sell(const std::string& order, const std::string& item, const Payload& more = "{}") {
    return add(order, item, 1, with(Object{{"brand", "deli"}, {"unitPriceMinor", 100}}, more));
  }

  // The second column tells a line that was costed and came out with a gap, "NULL|1", from one
  // that has not been costed, "NULL|0".
  std::string line_cost(const std::string& line_id) {
    return rows("SELECT cost_minor, cost_stamped FROM order_items WHERE id = ?1", line_id);
  }

  /// "heldMilli" of each order that holds some of the unit.
  std::string holders(const std::string& unit_id) {
    // An order whose share rounds to nothing is not listed, so an empty text means that no open
    // order holds the unit.
    std::string text;
    for (const auto& order : must(queries::stock_reservations_of_unit(db(), unit_id)))
      text += fmt::format("{} ", order.held_milli);
    return text;
  }

  // These must stay ahead of any use in the constructor body, which they do as members: each is
  // tracked as it is initialised, in the order written here.
  const std::string dear = track("Dear");
  const std::string cheap = track("Cheap");
  const std::string uncosted = track("Uncosted");
};

TEST_F(StockFigures, ALineIsCostedOnceFromTheExactSumOfItsGoods) {
  EXPECT_EQ(cost(dear) + " " + cost(cheap), "1250|receive 499|receive");
  const auto order = open_order(R"({"brand":"deli"})");
  const auto pair = sell(order, "pair");  // 100 × 1250 + 1 × 499 = 125499 millionths
  const auto half = sell(order, "half");  // 400 × 1250 = 500000 millionths, exactly one half
  // One of its two goods has no cost. The line is then costed as NULL, not as the 125000
  // millionths that the known part comes to.
  const auto gap = sell(order, "gap");
  pay(order, total(order));
  EXPECT_EQ(line_cost(pair) + " " + line_cost(half) + " " + line_cost(gap), "0|1 1|1 NULL|1");
  // Dear loses 100 + 400 + 100 = 600 of its 4000. Uncosted was never received or counted, so its
  // shelf stays NULL instead of falling to −1.
  EXPECT_EQ(shelf(dear) + " " + shelf(uncosted), "3400|0 NULL|0");
}

TEST_F(StockFigures, WhatAnOrderHoldsIsRoundedForEachComponent) {
  const auto order = open_order(R"({"brand":"deli"})");
  sell(order, "rice", R"({"qtyMilli":1500})");  // 333 × 1.5 = 499.5
  // The sauce goes with each whole piece, however much the piece weighs: 150, and 333 × 0.35 = 116.55.
  sell(order, "rice", R"({"qtyMilli":350,"modifiers":[
                          {"groupId":"extras","modifierId":"sauce","name":"Sauce","priceDeltaMinor":0}]})");
  sell(order, "pinch", R"({"qtyMilli":499})");  // 0.499 of a thousandth holds nothing
  // Each line is rounded before the order is summed: 499.5 becomes 500 and 116.55 becomes 117,
  // which makes 617. Rounding the sum, 616.05, would give 616.
  EXPECT_EQ(holders(dear) + "/ " + holders(cheap) + "/ " + holders(uncosted), "617 / 150 / ");
  EXPECT_EQ(shelf(dear) + " " + shelf(cheap) + " " + shelf(uncosted), "4000|617 2004|150 NULL|0");
}

TEST_F(StockFigures, AWasteAndAReturnNameTheOrderEachInItsOwnWay) {
  submit("inventory.track", R"({"brand":"house","catalogItemId":"beer"})");
  const auto beer = "item:house:beer";
  count(beer, 10000);
  const auto order = open_order();
  const auto line = add(order, "beer", 3);
  const auto parts = split_into_orders(order, fill(R"([{"lines":[{"orderItemId":"$","qty":2}]},
                                                       {"lines":[{"orderItemId":"$","qty":1}]}])",
                                                   line, line));
  // Each part has a single line after the split, and its id is read from the part itself. With two
  // lines the query would return both ids in one text, and the void would name no line.
  const auto kept = rows("SELECT id FROM order_items WHERE order_id = ?1", parts[0]);
  send(parts[0]);
  submit("item.void", Object{{"orderItemId", kept},
                             {"reason", "dropped"},
                             {"made", true},
                             {"approval", parsed(approval_by("manager"))}});
  // A refund names the tender that it goes back to, so the id of this payment is kept for the
  // return.
  const auto card = made(pay(parts[1], 450), "tenderId");
  const auto sold = rows("SELECT id FROM order_items WHERE order_id = ?1", parts[1]);
  submit("return.apply", Object{{"orderId", parts[1]},
                                {"lines", Array{Array{sold, 1000, true}}},
                                {"refunds", Array{Array{card, 450}}},
                                {"reason", "flat"}});

  const auto number = rows("SELECT order_number FROM orders WHERE id = ?1", order);
  // The waste carries the number of its part with a hash, "#N-1", and the return the bare number
  // of the order that was split. The sale itself writes no void or return, so two rows are
  // expected.
  EXPECT_EQ(rows("SELECT kind, delta_milli, reason, note, reference FROM stock_movements "
                 "WHERE kind IN ('void', 'return') ORDER BY rowid"),
            fmt::format("void|-2000|waste|dropped|#{0}-1\nreturn|1000|NULL|flat|{0}", number));
  EXPECT_EQ(shelf(beer), "8000|0") << "10 − 2 wasted − 1 sold + 1 returned";
}

TEST_F(StockFigures, AWasteIsBookedOnEveryTrackedUnitCountedOrNot) {
  const auto order = open_order(R"({"brand":"deli"})");
  const auto gap = sell(order, "gap");
  // The burger is voided along with the gap to show that goods without a stock unit add no
  // movement.
  const auto burger = add(order, "burger");  // Its patty is not tracked.
  send(order);
  for (const auto& line : {gap, burger}) {
    submit("item.void", Object{{"orderItemId", line},
                               {"reason", "dropped"},
                               {"made", true},
                               {"approval", parsed(approval_by("manager"))}});
  }
  // The waste of Uncosted is written although its shelf was never counted. Ordering by the amount
  // puts −100 before −1, so the result does not depend on the order in which components are
  // booked.
  EXPECT_EQ(
      rows("SELECT stock_unit_id, delta_milli FROM stock_movements WHERE kind = 'void' ORDER BY delta_milli"),
      fmt::format("{}|-100\n{}|-1", dear, uncosted));
  // The movement of −1 does not start a count: the shelf of Uncosted is still NULL afterwards.
  EXPECT_EQ(shelf(dear) + " " + shelf(uncosted), "3900|0 NULL|0");
}

TEST_F(StockFigures, SupplyCountsOnlyWhatWasSettled) {
  submit("inventory.track", R"({"brand":"house","catalogItemId":"olives"})");
  const auto order = open_order();
  add(order, "olives", 1, R"({"qtyMilli":2350})");  // one piece, however heavy
  add(order, "beer", 2, R"({"toGo":true})");
  // Comped before the order is paid, these five beers are missing from the pieces below, which
  // show only the two to go.
  submit("item.comp", Object{{"orderItemId", add(order, "beer", 5)},
                             {"reason", "x"},
                             {"approval", parsed(approval_by("manager"))}});
  const auto removed = add(order, "beer");
  submit("item.remove", Object{{"orderItemId", removed}});
  pay(order, total(order));
  // This order stays open, so its olives appear as reserved and not as sold.
  add(open_order(), "olives", 1, R"({"qtyMilli":1000})");
  const auto walked_out = open_order();
  add(walked_out, "olives", 1, R"({"qtyMilli":1000})");
  submit("order.void",
         Object{{"orderId", walked_out}, {"reason", "x"}, {"approval", parsed(approval_by("manager"))}});
  // A unit that is no longer tracked has no row, whatever was sold of it.
  submit("inventory.untrack", Object{{"stockUnitId", dear}});

  // Both ends of the window are included, so one date given twice covers that whole trading day.
  const auto usage = must(queries::query_supply_usage(db(), "2026-03-10", "2026-03-10"));
  std::string items;
  for (const auto& item : usage.items)
    items += fmt::format("{}:{}/{} ", item.catalog_item_id, item.pieces, item.to_go_pieces);
  std::string stock;
  for (const auto& unit : usage.stock)
    stock += fmt::format("{}:{}/{} ", unit.name.value_or(unit.stock_unit_id), unit.sold_milli,
                         unit.reserved_milli);
  EXPECT_EQ(fmt::format("{} {} {}", usage.orders, usage.to_go_pieces, items), "1 2 beer:2/2 olives:1/0 ");
  // The olives are one piece in the items but 2350 in the stock, since the shelf goes by weight.
  // Their unit has no name and is shown by its id. The voided order adds nothing to either figure.
  EXPECT_EQ(stock, "item:house:olives:2350/1000 Cheap:0/0 Uncosted:0/0 ");
}

TEST_F(StockFigures, AReversalLeavesTheCostAndArchivedUnitsComeLast) {
  const auto crate =
      receive(cheap, 3000, R"({"packMilli":3000,"packCostMinor":1000,"expiresAt":"2026-03-20"})");
  EXPECT_EQ(cost(cheap), "333333|receive");
  // Taking the delivery back removes its 3000 from the shelf, but the cost it set is not wound
  // back to 499.
  submit("inventory.unreceive", Object{{"receiveId", crate}});
  EXPECT_EQ(cost(cheap) + " " + shelf(cheap), "333333|receive 2004|0");

  const auto order = open_order(R"({"brand":"deli"})");
  sell(order, "pair");
  send(order);
  // Dear is archived while the sent order still uses 100 of it, which is why it ends with nothing
  // reserved and nothing in the kitchen.
  submit("inventory.untrack", Object{{"stockUnitId", dear}});
  std::string listed;
  for (const auto& unit : must(queries::stock_units_view(db()))) {
    listed += fmt::format("{}:{}:{}:{} ", unit.name.value_or("?"), unit.reserved_milli, unit.in_kitchen_milli,
                          unit.next_expiry.value_or("-"));
  }
  // Cheap has no next expiry although its crate carried a date, because that delivery was
  // reversed. Its 1 in the kitchen is the pair's share.
  EXPECT_EQ(listed, "Cheap:1:1:- Uncosted:0:0:- Dear:0:0:- ");
}

TEST_F(StockFigures, AUnitHoldsWhatOpenOrdersTookOnceItIsTrackedAgain) {
  // The component gives no `perMilli`, and each pint then takes a whole 1000.
  load_catalog("pub", R"({"brands":[{"brand":"pub","sections":[{"id":"all","items":[
      {"id":"pint","name":{"en":"Pint"},"priceMinor":100,"stockComponents":[{"unit":"item:house:beer"}]}]}]}]})");
  const auto beer = "item:house:beer";
  const auto order = open_order(R"({"brand":"pub"})");
  // Beer is not tracked yet, but the line is already on the order, so tracking the unit afterwards
  // finds 2 × 1000 to hold.
  add(order, "pint", 2, R"({"brand":"pub","unitPriceMinor":100})");
  submit("inventory.track", R"({"brand":"house","catalogItemId":"beer"})");
  EXPECT_EQ(shelf(beer), "NULL|2000") << "tracked while an open order holds two";

  submit("inventory.untrack", Object{{"stockUnitId", beer}});
  add(order, "pint", 1, R"({"brand":"pub","unitPriceMinor":100})");
  EXPECT_EQ(shelf(beer), "NULL|0") << "archived, it holds nothing";
  submit("inventory.retrack", Object{{"stockUnitId", beer}});
  // Tracking it again counts what the order holds now: the 2000 from before and the pint added
  // while the unit was archived.
  EXPECT_EQ(shelf(beer), "NULL|3000");
  EXPECT_EQ(holders(beer), "3000 ");
}

}  // namespace
}  // namespace tessaron::test
