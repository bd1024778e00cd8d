#include "queries/stock.h"
#include "support/engine/stock_test.h"

namespace tessaron::test {
namespace {

using json::Array;
using json::Object;

/// Ten beers are on the shelf, and dressing is made of oil at each sale.
class Stocktake : public StockTest {
 protected:
  Stocktake() {
    submit("inventory.track", R"({"brand":"house","catalogItemId":"beer"})");
    receive(beer, 10000);
    submit("inventory.update_unit", recipe(dressing, "expanded", 1000, {{oil, 500}}));
  }

  /// "name/previous/held" of each line that the stocktakes carried, "-" for what they left out.
  std::string counted_lines() {
    return rows(R"(
        SELECT COALESCE(json_extract(line.value, '$.name'), '-') || '/' ||
               COALESCE(json_extract(line.value, '$.previousMilli'), '-') || '/' ||
               COALESCE(json_extract(line.value, '$.heldMilli'), '-') || '/' ||
               COALESCE(json_extract(line.value, '$.unit'), '-')
        FROM order_events e, json_each(e.payload, '$.lines') line
        WHERE e.type = 'inventory.counted' ORDER BY e.seq, line.key)");
  }

  std::string ledger() { return rows("SELECT * FROM stock_units") + rows("SELECT * FROM stock_movements"); }

  const std::string beer = "item:house:beer";
  const std::string oil = track("Oil", "l");
  const std::string dressing = track("Dressing", "l");
};

TEST_F(Stocktake, WhatTheKitchenHoldsIsAddedToWhatWasFound) {
  const auto order = open_order();
  add(order, "beer", 2);
  send(order);
  add(order, "beer");
  const auto paid = open_order(R"({"tableId":"t2"})");
  add(paid, "beer");
  send(paid);
  pay(paid, 450);
  EXPECT_EQ(shelf(beer), "9000|3000");

  // Two fired beers are held; the pending one and the one of the paid order are not.
  const Payload by_item = R"({"brand":"house","catalogItemId":"beer","qtyMilli":5000})";
  const Payload new_item = R"({"brand":"house","catalogItemId":"olives","qtyMilli":250})";
  const Payload by_id = Object{{"stockUnitId", beer}, {"qtyMilli", 6500}};
  submit("inventory.count", Object{{"lines", Array{by_item.value, new_item.value, by_id.value}}});
  EXPECT_EQ(counted_lines(), "Beer/9000/2000/-\nOlives/-/-/-\n-/9000/2000/-");
  EXPECT_EQ(rows("SELECT delta_milli, counted_milli, held_milli FROM stock_movements WHERE kind = 'count'"),
            "-2000|5000|2000\nNULL|250|NULL\n1500|6500|2000");
  EXPECT_EQ(shelf(beer) + " " + shelf("item:house:olives"), "8500|3000 250|0");
  EXPECT_EQ(rows("SELECT name FROM stock_units WHERE id = 'item:house:olives'"), "Olives");

  // An empty shelf counts as what the kitchen holds, and the order then takes its three beers.
  count(beer, 0);
  EXPECT_EQ(shelf(beer), "2000|3000");
  pay(order, 1350);
  EXPECT_EQ(shelf(beer), "-1000|0");
}

TEST_F(Stocktake, OneBadLineRefusesTheWholeStocktake) {
  const auto before = ledger();
  const auto line = [](const std::string& unit, i64 qty_milli) {
    return json::Value(Object{{"stockUnitId", unit}, {"qtyMilli", qty_milli}});
  };
  const std::pair<Array, std::string> cases[] = {
      {{}, "a stocktake needs at least one line"},
      {{line(beer, 1000), line(beer, -1)}, "a count cannot be negative"},
      {{line(beer, 1000), parsed(R"({"qtyMilli":5})")}, "a line needs a stock unit or a catalog item"},
      {{parsed(R"({"brand":"house","qtyMilli":5})")}, "a line needs a stock unit or a catalog item"},
      {{line(beer, 1000), line("unit:gone", 1)}, "no such stock unit: unit:gone"},
      {{line(dressing, 0)},
       "an expanded unit holds no stock — its ingredients are what is received and counted"},
  };
  for (const auto& [lines, message] : cases) {
    EXPECT_EQ(refusal("inventory.count", Object{{"lines", lines}}), "INVARIANT: " + message);
  }
  EXPECT_EQ(ledger(), before);
}

TEST_F(Stocktake, AnAdjustmentNeedsACountedLiveUnitAndMayGoBelowNothing) {
  const auto sugar = track("Sugar");
  count(sugar, 500);
  submit("inventory.untrack", Object{{"stockUnitId", sugar}});
  const auto before = ledger();
  const auto adjust = [](const std::string& unit, i64 delta_milli) {
    return Object{{"stockUnitId", unit}, {"deltaMilli", delta_milli}, {"reason", "waste"}};
  };
  const std::pair<Object, std::string> cases[] = {
      {adjust(beer, 0), "an adjustment must move something"},
      {adjust("unit:gone", 1), "not tracked"},
      {adjust(sugar, -1), "not tracked"},
      {adjust(dressing, -1),
       "an expanded unit holds no stock — its ingredients are what is received and counted"},
      {adjust(oil, -1), "this unit has not been counted yet — count it or receive it before correcting it"},
  };
  for (const auto& [payload, message] : cases) {
    EXPECT_EQ(refusal("inventory.adjust", payload), "INVARIANT: " + message);
  }
  EXPECT_EQ(ledger(), before);
  // The unit's way of holding stock is looked at before whether it is live.
  submit("inventory.untrack", Object{{"stockUnitId", dressing}});
  EXPECT_EQ(refusal("inventory.adjust", adjust(dressing, 1)),
            "INVARIANT: an expanded unit holds no stock — its ingredients are what is received and counted");

  submit("inventory.retrack", Object{{"stockUnitId", sugar}});
  submit("inventory.adjust", with(adjust(sugar, -2000), R"({"reason":"breakage","note":"  "})"));
  EXPECT_EQ(shelf(sugar), "-1500|0");
  EXPECT_EQ(rows("SELECT delta_milli, reason, note FROM stock_movements WHERE kind = 'adjust'"),
            "-2000|breakage|  ");
}

TEST_F(Stocktake, NeitherTheFigureNorItsChangeGoesBeyondWhatTheScreensHoldExactly) {
  constexpr i64 largest = 9'007'199'254'740'991;
  const auto order = open_order();
  add(order, "beer", 2);
  send(order);
  const auto out_of_range = "INVARIANT: stock quantity exceeds the supported range";
  EXPECT_EQ(refusal("inventory.count",
                    Object{{"lines", Array{Object{{"stockUnitId", beer}, {"qtyMilli", largest - 1999}}}}}),
            out_of_range);
  count(beer, largest - 2000);
  EXPECT_EQ(shelf(beer), fmt::format("{}|2000", largest));

  const auto sugar = track("Sugar");
  receive(sugar, 1);
  submit("inventory.adjust",
         Object{{"stockUnitId", sugar}, {"deltaMilli", -largest}, {"reason", "correction"}});
  EXPECT_EQ(
      refusal("inventory.count", Object{{"lines", Array{Object{{"stockUnitId", sugar}, {"qtyMilli", 2}}}}}),
      out_of_range);
  count(sugar, 1);
  EXPECT_EQ(
      rows("SELECT delta_milli FROM stock_movements WHERE kind = 'count' AND stock_unit_id = ?1", sugar),
      std::to_string(largest));
}

/// What the stock list shows as reserved and as with the kitchen, what a count of each unit adds back, and
/// what the orders behind the reserved figure add up to: "unit reserved/kitchen/counted as held/orders".
class HeldStock : public Stocktake {
 protected:
  HeldStock() { submit("inventory.track", R"({"brand":"house","catalogItemId":"bag"})"); }

  std::string figures() {
    Array lines;
    for (const auto& unit : must(queries::stock_units_view(db()))) {
      if (!unit.archived_at && unit.id != dressing) {
        lines.push_back(Object{{"stockUnitId", unit.id}, {"qtyMilli", 1000}});
      }
    }
    submit("inventory.count", Object{{"lines", lines}});
    std::string text;
    for (const auto& unit : must(queries::stock_units_view(db()))) {
      if (unit.id == dressing) continue;
      i64 behind = 0;
      for (const auto& order : must(queries::stock_reservations_of_unit(db(), unit.id))) {
        behind += order.held_milli;
      }
      const auto counted = rows(R"(
          SELECT COALESCE(json_extract(line.value, '$.heldMilli'), 0)
          FROM order_events e, json_each(e.payload, '$.lines') line
          WHERE e.seq = (SELECT MAX(seq) FROM order_events WHERE type = 'inventory.counted')
            AND json_extract(line.value, '$.stockUnitId') = ?1)",
                                unit.id);
      text += fmt::format("{}{} {}/{}/{}/{}", text.empty() ? "" : " ",
                          unit.name.value_or(unit.catalog_item_id.value_or(unit.id)), unit.reserved_milli,
                          unit.in_kitchen_milli, counted.empty() ? "-" : counted, behind);
    }
    return text;
  }
};

TEST_F(HeldStock, TheListAndTheCountAgreeThroughSplitsReopeningAndATrackedAgainUnit) {
  // Fired, pending and never sent to the kitchen: only the first is held.
  const auto order = open_order();
  add(order, "beer", 2);
  add(order, "bag", 1);
  send(order);
  add(order, "beer");
  add(open_order(R"({"tableId":"t2"})"), "beer");
  EXPECT_EQ(figures(), "bag 1000/0/0/1000 beer 4000/2000/2000/4000 Oil 0/0/0/0");

  // A bill split by its lines: the parts hold what they took, fired or not, until each is paid.
  const auto table = open_order(R"({"tableId":"t3"})");
  const auto round = add(table, "beer", 5);
  send(table);
  const auto pending = add(table, "beer", 1);
  const auto by_lines = [&](Array lines) { return Object{{"lines", lines}}; };
  const auto parts = split_into_orders(
      table, json::Value(Array{by_lines(Array{Object{{"orderItemId", round}, {"qty", 2}},
                                              Object{{"orderItemId", pending}, {"qty", 1}}}),
                               by_lines(Array{Object{{"orderItemId", round}, {"qty", 3}}})}));
  EXPECT_EQ(figures(), "bag 1000/0/0/1000 beer 10000/7000/7000/10000 Oil 0/0/0/0");
  pay(parts[1], total(parts[1]));
  EXPECT_EQ(figures(), "bag 1000/0/0/1000 beer 7000/4000/4000/7000 Oil 0/0/0/0");

  // A bill split into shares keeps its fired lines on the parent until its last share is paid; reopening a
  // share holds them again.
  const auto shared = open_order(R"({"tableId":"t4"})");
  add(shared, "beer", 2);
  add(shared, "bag", 2);
  send(shared);
  const auto shares = split_into_orders(shared, R"([{"amountMinor":470},{"amountMinor":470}])");
  pay(shares[0], 470);
  EXPECT_EQ(figures(), "bag 3000/0/0/3000 beer 9000/6000/6000/9000 Oil 0/0/0/0");
  pay(shares[1], 470);
  EXPECT_EQ(figures(), "bag 1000/0/0/1000 beer 7000/4000/4000/7000 Oil 0/0/0/0");
  submit("order.reopen",
         Object{{"orderId", shares[1]}, {"reason", "x"}, {"approval", parsed(approval_by("manager"))}});
  EXPECT_EQ(figures(), "bag 3000/0/0/3000 beer 9000/6000/6000/9000 Oil 0/0/0/0");
  submit("order.close", Object{{"orderId", shares[1]}});

  // A paid order reopened holds its fired lines again.
  const auto paid = open_order(R"({"tableId":"t5"})");
  add(paid, "beer", 3);
  send(paid);
  pay(paid, total(paid));
  EXPECT_EQ(figures(), "bag 1000/0/0/1000 beer 7000/4000/4000/7000 Oil 0/0/0/0");
  submit("order.reopen",
         Object{{"orderId", paid}, {"reason", "x"}, {"approval", parsed(approval_by("manager"))}});
  EXPECT_EQ(figures(), "bag 1000/0/0/1000 beer 10000/7000/7000/10000 Oil 0/0/0/0");

  // Not tracked, a unit holds nothing and is not counted, though the orders behind it are still listed;
  // tracked again, it holds what the lines stamped with it hold, and not those added meanwhile.
  submit("inventory.untrack", Object{{"stockUnitId", beer}});
  EXPECT_EQ(figures(), "bag 1000/0/0/1000 Oil 0/0/0/0 beer 0/0/-/10000");
  add(order, "beer", 6);
  send(order);
  submit("inventory.retrack", Object{{"stockUnitId", beer}});
  EXPECT_EQ(figures(), "bag 1000/0/0/1000 beer 10000/8000/8000/10000 Oil 0/0/0/0");
}

}  // namespace
}  // namespace tessaron::test
