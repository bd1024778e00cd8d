/*
 * Makes a batch of a stocked unit from its recipe, reverses it, and checks shelf quantities,
 * movements and unit costs after each step. The fixture prepares two ingredients whose costs are
 * known in different ways and a sauce made from both. make() returns the batch id that a reversal
 * needs. Shelf quantities are in thousandths, and so are the costs that cost() shows: a typed cost
 * of 4000 appears as 4000000 in the sums below.
 */
#include "support/engine/stock_test.h"

namespace tessaron::test {
namespace {

using json::Object;

/// A sauce of 250 of butter and 333 of cream per batch of 2000. The butter's cost is typed, so it has never
/// been counted; the cream came in as 1 kg at 8.00.
class StockBatch : public StockTest {
 protected:
  // The units are members with initialisers, so all three are tracked before this body runs. The
  // recipe comes last because it names the other two.
  StockBatch() {
    submit("costing.set_unit_cost", Object{{"stockUnitId", butter}, {"unitCostMinor", 4000}});
    receive(cream, 1000, R"({"unitCostMinor":800})");
    submit("inventory.update_unit", recipe(sauce, "stocked", 2000, {{butter, 250}, {cream, 333}}));
  }

  std::string make(const Payload& members) {
    return made(submit("inventory.make", with(Object{{"stockUnitId", sauce}}, members)), "makeId");
  }

  std::string refusal_to_make(const std::string& unit_id, const Payload& members) {
    return refusal("inventory.make", with(Object{{"stockUnitId", unit_id}}, members));
  }

  const std::string butter = track("Butter");
  const std::string cream = track("Cream", "l");
  const std::string sauce = track("Sauce", "l");
};

TEST_F(StockBatch, ABatchTakesItsShareOfEachIngredientAndCarriesWhatItCost) {
  // 250 × 3000 ÷ 2000 = 375 of butter; 333 × 3000 ÷ 2000 = 499.5 of cream, rounded up to 500.
  // 4000000 × 375 + 800000 × 500 = 1,900,000,000 over 3000 made is 633333.3 per litre.
  const auto first = make(R"({"madeMilli":3000,"lot":"   ","note":" first "})");
  EXPECT_EQ(shelf(sauce) + " " + cost(sauce), "3000|0 633333|made");
  EXPECT_EQ(shelf(butter) + " " + shelf(cream), "NULL|0 500|0") << "a figure nobody counted stays unknown";
  // Butter was never counted, so its shelf stays unknown, yet its use of 375 is still written
  // down. Each of these rows refers to the unit that was made.
  EXPECT_EQ(rows("SELECT stock_unit_id = ?1, delta_milli, reference = ?2 FROM stock_movements "
                 "WHERE make_id = ?3 AND kind = 'made_into' ORDER BY rowid",
                 butter, sauce, first),
            "1|-375|1\n0|-500|1");
  // The blank lot is stored as NULL and the note is trimmed. The movement holds the cost in whole
  // minor units, so 633333 becomes 633.
  EXPECT_EQ(rows("SELECT delta_milli, lot, note, unit_cost_minor FROM stock_movements WHERE id = "
                 "(SELECT id FROM stock_movements WHERE make_id = ?1 AND kind = 'made')",
                 first),
            "3000|NULL|first|633");

  // Two batches take 500 of butter and 666 of cream: 4000000 × 500 + 800000 × 666 over 4000 is 633200.
  // Averaged with what is on the shelf: (3000 × 633333 + 4000 × 633200) ÷ 7000 = 633257.
  set("costing.policy", "average");
  const auto second = make(R"({"batches":2})");
  EXPECT_EQ(shelf(sauce) + " " + cost(sauce), "7000|0 633257|made");
  EXPECT_EQ(shelf(cream), "-166|0") << "a batch may take an ingredient below zero";

  // A component counted since does not stand in the way, and made-in-house units may be off by then.
  count(cream, 0);
  set("inventory.recipes", "false");
  // The reversal takes back the 3000 made and returns 500 to the cream that was just counted as 0.
  // Butter stays unknown. The recipes switch is off by now and stops new batches only, as the last
  // check shows.
  submit("inventory.unmake", Object{{"makeId", first}, {"note", " spilt "}});
  EXPECT_EQ(shelf(sauce) + " " + shelf(butter) + " " + shelf(cream), "4000|0 NULL|0 500|0");
  EXPECT_EQ(cost(sauce), "633257|made") << "a reversal leaves the cost";
  EXPECT_EQ(history(sauce), "made|3000|1\nmade|4000|0\nunmade|-3000|0");
  EXPECT_EQ(refusal("inventory.unmake", Object{{"makeId", first}}),
            "INVARIANT: this batch was already reversed");

  // Counting the made unit does block a reversal, unlike counting an ingredient: the count already
  // settled what is on the shelf, and taking the batch off again would spoil it.
  count(sauce, 4000);
  EXPECT_EQ(
      refusal("inventory.unmake", Object{{"makeId", second}}),
      "INVARIANT: a stocktake has counted this since the batch — correct the count instead of reversing "
      "the batch");
  EXPECT_EQ(refusal("inventory.unmake", Object{{"makeId", "nothing"}}), "INVARIANT: no such batch");
  EXPECT_EQ(refusal_to_make(sauce, R"({"batches":1})"),
            "INVARIANT: made-in-house units are switched off for this venue (Settings → Inventory)");
}

TEST_F(StockBatch, AnIngredientWithoutACostLeavesTheMadeUnitsCostAsItWas) {
  const auto herbs = track("Herbs");
  submit("costing.set_unit_cost", Object{{"stockUnitId", sauce}, {"unitCostMinor", 500}});
  // Herbs have no cost and cream has one. A sum over the cream alone would be too low, so the
  // batch gets no cost at all and the typed 500 stays.
  submit("inventory.update_unit", recipe(sauce, "stocked", 2000, {{herbs, 10}, {cream, 333}}));
  const auto batch = submit("inventory.make", Object{{"stockUnitId", sauce}, {"batches", 1}});
  const auto& payload = batch.at(0).payload;
  EXPECT_TRUE(payload["unitCostMilli"].is_null());
  // Its ids are drawn in the order that the history sorts them by: the ingredients, the batch, what it made.
  EXPECT_LT(payload["lines"][0]["movementId"].string_or(), payload["lines"][1]["movementId"].string_or());
  EXPECT_LT(payload["lines"][1]["movementId"].string_or(), payload["makeId"].string_or());
  EXPECT_LT(payload["makeId"].string_or(), payload["madeMovementId"].string_or());
  EXPECT_EQ(cost(sauce), "500000|typed");
  // One batch makes the recipe's 2000 and takes 333 of the 1000 of cream. Missing costs do not
  // stop the quantities from moving.
  EXPECT_EQ(shelf(sauce) + " " + shelf(cream), "2000|0 667|0");
  EXPECT_EQ(rows("SELECT unit_cost_minor FROM stock_movements WHERE kind = 'made'"), "NULL");
}

TEST_F(StockBatch, WhatCannotBeMadeChangesNothing) {
  // Compares every column of the units but only the number of movements, which is enough to notice
  // one that was added.
  const auto ledger = [&] {
    return rows("SELECT * FROM stock_units ORDER BY id") + rows("SELECT count(*) FROM stock_movements");
  };
  const auto before = ledger();
  // Exactly one of the two members has to be given, and above zero. Sending neither gets the same
  // answer as sending zero.
  const std::pair<std::string, std::string> cases[] = {
      {R"({"batches":1,"madeMilli":1000})", "batches or an amount, not both"},
      {R"({})", "a batch makes more than nothing"},
      {R"({"batches":0})", "a batch makes more than nothing"},
      {R"({"madeMilli":-1})", "a batch makes more than nothing"},
  };
  for (const auto& [members, message] : cases) {
    EXPECT_EQ(refusal_to_make(sauce, members), "INVARIANT: " + message) << members;
  }
  EXPECT_EQ(refusal_to_make(cream, R"({"batches":1})"), "INVARIANT: this unit has no recipe to make it from");
  EXPECT_EQ(refusal_to_make("unit:nothing", R"({"batches":1})"), "INVARIANT: not tracked");
  act_as("guest");
  EXPECT_EQ(refusal_to_make(sauce, R"({"batches":1})"), "FORBIDDEN: this account may not inventory.write");
  // One comparison at the end covers all the refusals above, including the one for the account
  // without permission.
  EXPECT_EQ(ledger(), before);
}

}  // namespace
}  // namespace tessaron::test
