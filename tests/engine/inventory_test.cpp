/*
 * Runs stock commands against the engine and compares the stored figures, unit costs and refusal
 * texts with exact expectations. Quantities are held in thousandths, so six pieces are 6000. The
 * fixture tracks a flour unit before a test body starts, and within a test the commands build on
 * one another: each works from the figures the earlier ones left, so moving a step changes the
 * numbers after it. Tables of bad input share one starting state, which works because a refused
 * command leaves the figures alone. The last test goes round the commands and hands events
 * straight to the projection.
 */
#include "projection/read_model.h"
#include "queries/stock.h"
#include "support/engine/stock_test.h"

namespace tessaron::test {
namespace {

using json::Array;
using json::Object;

// The largest integer a double holds without gaps, 2^53 − 1. The range tests below go exactly one
// past it or land exactly on it.
constexpr i64 largest = 9'007'199'254'740'991;
constexpr auto out_of_range = "INVARIANT: stock quantity exceeds the supported range";

class Inventory : public StockTest {
 protected:
  /// The refusal of a command about the flour. `members` add to its payload.
  std::string refusal_for_flour(const std::string& type, const Payload& members) {
    // The members are laid over the flour's id and win over it, which lets a case replace
    // `stockUnitId` with an unknown id or null.
    return refusal(type, with(Object{{"stockUnitId", flour}}, members));
  }

  /// The same for a command with one line.
  std::string refusal_for_line(const std::string& type, const Payload& members) {
    return refusal(type, Object{{"lines", Array{with(Object{{"stockUnitId", flour}}, members)}}});
  }

  // Tracked while the fixture is constructed, after its base. The padding and capitals are
  // deliberate: the first test expects them stored as `Flour` and `kg`.
  const std::string flour = track(" Flour ", " KG ");
};

// A unit that is untracked and tracked again continues its old row, so its stock and name survive.
TEST_F(Inventory, AUnitKeepsItsFiguresThroughTheArchive) {
  // NULL is not zero: a unit that was never counted or received has no known quantity.
  EXPECT_EQ(rows("SELECT name, unit, on_hand_milli FROM stock_units"), "Flour|kg|NULL");
  submit("inventory.receive", R"({"lines":[{"brand":"house","catalogItemId":"beer","qtyMilli":6000}]})");
  const Object beer{{"stockUnitId", "item:house:beer"}};
  EXPECT_EQ(refusal("inventory.retrack", beer), "INVARIANT: already tracked");

  submit("inventory.untrack", beer);
  // The untracked beer stays in the view but sorts behind the flour. Once tracked again it comes
  // first, by name.
  EXPECT_EQ(must(queries::stock_units_view(db())).back().name, "Beer");
  EXPECT_EQ(refusal("inventory.untrack", beer), "INVARIANT: not tracked");

  // The name sent here is ignored for a unit that already exists: it stays `Beer`, with the 6000
  // received before it was archived.
  submit("inventory.track", R"({"brand":"house","catalogItemId":"beer","name":"Lager"})");
  EXPECT_EQ(must(queries::stock_units_view(db())).front().name, "Beer");
  EXPECT_EQ(shelf("item:house:beer"), "6000|0");
}

TEST_F(Inventory, SettingsAreNormalisedAndCleared) {
  const auto settings =
      "SELECT unit, location, pack_milli, pack_code, reorder_milli, par_milli FROM stock_units";
  // Reorder point and par level are equal here, which is the tightest pair allowed. The pack code
  // loses its inner space as well as the outer ones.
  submit("inventory.update_unit",
         fill(R"({"stockUnitId":"$","unit":"G","location":" Rack 2 ","packMilli":25000,
                                           "packCode":" 40 123 ","reorderMilli":5000,"parMilli":5000})",
              flour));
  EXPECT_EQ(rows(settings), "g|Rack 2|25000|40123|5000|5000");
  // Empty text and zero clear a setting to NULL, while the absent location is kept. The reorder
  // point of 9000 passes although par was 5000, because the same command clears par: the two are
  // compared as they will be after the update.
  submit(
      "inventory.update_unit",
      fill(R"({"stockUnitId":"$","unit":"","packMilli":0,"packCode":" ","reorderMilli":9000,"parMilli":0})",
           flour));
  EXPECT_EQ(rows(settings), "NULL|Rack 2|NULL|NULL|9000|NULL");
}

// Each case meets the state prepared here: code 111 belongs to the salt's pack, 222 is the gum's
// barcode and the flour's par is 3000. So `1 11` collides once its space is dropped, and a reorder
// point of 3001 fails against the stored par even though the command doesn't mention par.
TEST_F(Inventory, BadSettingsAreRefused) {
  load_catalog("shop", R"({"brands":[{"brand":"shop","sections":[{"id":"all","items":[
                            {"id":"gum","name":{"en":"Gum"},"priceMinor":50,"barcodes":["222"]}]}]}]})");
  submit("inventory.update_unit", Object{{"stockUnitId", track("Salt")}, {"packCode", "111"}});
  submit("inventory.update_unit", Object{{"stockUnitId", flour}, {"parMilli", 3000}});
  const std::pair<const char*, std::string> cases[] = {
      {"{}", "nothing to change"},
      {R"({"name":" "})", "a custom stock unit needs a name"},
      {R"({"unit":"kilo"})", "not a unit of measure this ledger knows"},
      {R"({"packMilli":-1})", "a pack cannot hold less than nothing"},
      {R"({"packCode":"1 11"})", "another stock unit's pack already carries that code"},
      {R"({"packCode":"222"})", "that code already names a product in the catalog"},
      {R"({"parMilli":-1})", "a reorder level cannot be negative"},
      {R"({"reorderMilli":3001})", "order up to must be at least the reorder point"},
      {R"({"mode":"stocked"})", "a yield or a mode needs components to go with them"},
  };
  for (const auto& [members, message] : cases) {
    EXPECT_EQ(refusal_for_flour("inventory.update_unit", members), "INVARIANT: " + message);
  }
}

TEST_F(Inventory, NeedsThePermissionAndThenTheModule) {
  set("inventory.enabled", "TRUE");
  // Only the spelling differs from an enabled module: `TRUE` in capitals counts as off.
  EXPECT_EQ(refusal("inventory.count"), "INVARIANT: inventory is switched off for this venue");
  // Setting a cost still works while inventory is off. The cost is stored in thousandths of a
  // minor unit, so 199 becomes 199000.
  submit("costing.set_unit_cost", Object{{"stockUnitId", flour}, {"unitCostMinor", 199}});
  EXPECT_EQ(cost(flour), "199000|typed");
  add_staff("guest", "nobody");
  act_as("guest");
  // The module is still off, yet the answer is about permission. That check comes first, so an
  // account without rights doesn't learn how the venue is set up.
  EXPECT_EQ(refusal("inventory.count"), "FORBIDDEN: this account may not inventory.write");
}

TEST_F(Inventory, TheLastCostCountsUnlessThePolicyAverages) {
  receive(flour, 4000, R"({"unitCostMinor":150})");
  receive(flour, 6000, R"({"unitCostMinor":200})");
  // Under the default policy the latest price replaces the earlier one. An average of these two
  // deliveries would have been 180000.
  EXPECT_EQ(cost(flour), "200000|receive");

  set("costing.policy", "average");
  receive(flour, 5000, R"({"unitCostMinor":230})");
  EXPECT_EQ(cost(flour), "210000|receive") << "(10 × 200 + 5 × 230) ÷ 15";
  // A delivery without a price adds stock but leaves the average as it was.
  receive(flour, 1000);
  EXPECT_EQ(cost(flour), "210000|receive");

  // An empty shelf has nothing to average with, and a pack's price keeps its fraction.
  count(flour, 0);
  // 1000 for a pack of six is 166.667 each. The unit's cost keeps that as 166667, while the
  // movement row stores a whole minor unit, rounded to 167.
  receive(flour, 12000, R"({"packMilli":6000,"packCostMinor":1000})");
  EXPECT_EQ(cost(flour), "166667|receive");
  EXPECT_EQ(rows("SELECT unit_cost_minor FROM stock_movements WHERE pack_milli = 6000"), "167");
  set("costing.policy", "last");  // The closing rebuild must not notice.
}

// Every case starts as a line for the flour, and the members add to it or override its unit. As
// the deliveries are refused whole, the flour must still have no quantity at the end.
TEST_F(Inventory, BadDeliveriesAreRefused) {
  // The two largest costs are just over the limit once scaled. 9007199254741 × 1000 is 9 more than
  // the largest supported figure. A pack of one thousandth at 9007199255 costs a thousand times
  // that per unit, and storing it in thousandths scales it by 1000 again.
  const std::pair<const char*, std::string> cases[] = {
      {R"({"qtyMilli":0})", "received qty must be positive"},
      {R"({"qtyMilli":1,"stockUnitId":"unit:x"})", "no such stock unit: unit:x"},
      {R"({"qtyMilli":1,"stockUnitId":null,"brand":"house"})", "a line needs a stock unit or a catalog item"},
      {R"({"qtyMilli":2500,"serials":["a"]})", "a serialled line is counted in whole pieces"},
      {R"({"qtyMilli":1000,"serials":["a","b"]})", "more serials than pieces"},
      {R"({"qtyMilli":13000,"packMilli":6000})", "a line in packs is a whole number of packs"},
      {R"({"qtyMilli":1,"packMilli":0})", "a line in packs is a whole number of packs"},
      {R"({"qtyMilli":1,"packCostMinor":5})", "a pack cost needs the pack size it was paid for"},
      {R"({"qtyMilli":1,"packMilli":1,"packCostMinor":-5})", "a pack cost cannot be negative"},
      {R"({"qtyMilli":6000,"packMilli":6000,"packCostMinor":1000,"unitCostMinor":166})",
       "the unit cost 166 is not the pack cost's share 167"},
      {R"({"qtyMilli":1,"unitCostMinor":-1})", "a unit cost cannot be negative"},
      {R"({"qtyMilli":1,"unitCostMinor":9007199254741})", "unit cost exceeds the supported range"},
      {R"({"qtyMilli":1,"packMilli":1,"packCostMinor":9007199255})", "unit cost exceeds the supported range"},
  };
  for (const auto& [members, message] : cases) {
    EXPECT_EQ(refusal_for_line("inventory.receive", members), "INVARIANT: " + message);
  }
  // NULL rather than 0: not even a refused line may turn an unknown quantity into a known one.
  EXPECT_EQ(shelf(flour), "NULL|0");
}

TEST_F(Inventory, NoCommandTakesAFigureOutOfRange) {
  // Half the range rounded up: one such line fits, but two add up to 2^53, one past the limit. The
  // sum over the lines has to be checked, not just each line.
  const json::Value half = Object{{"stockUnitId", flour}, {"qtyMilli", largest / 2 + 1}};
  EXPECT_EQ(refusal("inventory.receive", Object{{"lines", Array{half, half}}}), out_of_range);
  EXPECT_EQ(refusal_for_line("inventory.count", Object{{"qtyMilli", largest + 1}}), out_of_range);
  // Scaling this cost to thousandths would overflow 64 bits, so it must be refused before the
  // multiplication can wrap.
  EXPECT_EQ(refusal_for_flour("costing.set_unit_cost", Object{{"unitCostMinor", INT64_MAX}}),
            "INVARIANT: unit cost exceeds the supported range");

  const auto delivery = receive(flour, largest);
  EXPECT_EQ(refusal_for_flour("inventory.adjust", R"({"deltaMilli":1,"reason":"other"})"), out_of_range);
  const Object loss{{"stockUnitId", flour}, {"deltaMilli", -largest}, {"reason", "theft"}};
  // The same loss is submitted twice: the first takes the shelf from the largest figure to 0, the
  // second to its negative. Reversing the delivery would then subtract the largest figure once
  // more.
  submit("inventory.adjust", loss);
  submit("inventory.adjust", loss);
  EXPECT_EQ(refusal("inventory.unreceive", Object{{"receiveId", delivery}}), out_of_range);

  const auto dough = track("Dough");
  submit("inventory.update_unit", recipe(dough, "stocked", 1000, {{flour, 600}}));
  // One batch needs 600 more flour than the range has left. The huge count overflows when
  // multiplied by the recipe, and must end in the same refusal.
  for (const i64 batches : {i64{1}, INT64_MAX}) {
    EXPECT_EQ(refusal("inventory.make", Object{{"stockUnitId", dough}, {"batches", batches}}), out_of_range);
  }
  // The flour sorts after the dough, so `back()` is the flour. None of the refused commands moved
  // it.
  EXPECT_EQ(must(queries::stock_units_view(db())).back().on_hand_milli, -largest);
}

TEST_F(Inventory, ADeliveryIsReversedOnceAndNotAfterACount) {
  // A correction needs a figure to correct, so it is refused while the quantity is still NULL.
  EXPECT_EQ(refusal_for_flour("inventory.adjust", R"({"deltaMilli":-1,"reason":"waste"})"),
            "INVARIANT: this unit has not been counted yet — count it or receive it before correcting it");
  count(flour, 500);
  const Object mistake{{"receiveId", receive(flour, 2000, R"({"expiresAt":"2026-04-01"})")}};
  const Object counted_over{{"receiveId", receive(flour, 3000, R"({"expiresAt":"2026-05-01"})")}};
  submit("inventory.unreceive", mistake);
  // The reversed delivery no longer counts toward the next expiry, so the later date takes over
  // from the first of April.
  EXPECT_EQ(must(queries::stock_units_view(db())).front().next_expiry, "2026-05-01");
  // The shelf stood at 500 + 2000 + 3000 − 2000 = 3500, so this count is recorded as a movement of
  // −100.
  count(flour, 3400);

  EXPECT_EQ(refusal("inventory.unreceive", mistake), "INVARIANT: this delivery was already reversed");
  // The count already covers what this delivery left on the shelf. Taking 3000 off again would
  // subtract it from a figure someone has checked.
  EXPECT_EQ(refusal("inventory.unreceive", counted_over),
            "INVARIANT: a stocktake has counted this since the delivery — correct the count instead of "
            "reversing the delivery");
  // The last column marks a movement that was reversed. The first count has no delta because there
  // was no earlier figure to differ from.
  EXPECT_EQ(history(flour), "count|NULL|0\nreceive|2000|1\nreceive|3000|0\nreverse|-2000|0\ncount|-100|0");
  // A limit of −1 returns one row, the newest, and not the whole history.
  const auto newest = must(queries::stock_movements_of_unit(db(), flour, -1));
  ASSERT_EQ(newest.size(), 1);
  EXPECT_EQ(newest.front().counted_milli, 3400);
}

TEST_F(Inventory, ABatchTakesTheIngredientsOfAnExpandedIngredient) {
  const auto oil = track("Oil");
  const auto seasoning = track("Seasoning");
  const auto salt = track("Salt");
  const auto dough = track("Dough");
  receive(flour, 10000, R"({"unitCostMinor":300})");
  receive(oil, 1000, R"({"unitCostMinor":800})");
  submit("costing.set_unit_cost", Object{{"stockUnitId", salt}, {"unitCostMinor", 200}});
  submit("inventory.update_unit", recipe(seasoning, "expanded", 1000, {{oil, 600}, {salt, 400}}));
  // One batch of dough is 2000 and takes 250 of the seasoning, which is a quarter of a seasoning
  // batch: 150 oil and 100 salt. The two batches made below therefore use 300 oil, 200 salt and
  // 2000 flour.
  submit("inventory.update_unit", recipe(dough, "stocked", 2000, {{seasoning, 250}, {flour, 1000}}));

  const Object batch{
      {"makeId", made(submit("inventory.make", Object{{"stockUnitId", dough}, {"batches", 2}}), "makeId")}};
  EXPECT_EQ(cost(dough), "220000|made") << "(0.3 × 800 + 0.2 × 200 + 2 × 300) ÷ 4";
  // The oil drops from 1000 to 700. The salt was never counted, so using 200 of it leaves its
  // quantity unknown.
  EXPECT_EQ(shelf(dough) + " " + shelf(oil) + " " + shelf(salt), "4000|0 700|0 NULL|0");
  // The expanded seasoning gets no movement of its own. Its ingredients are charged directly.
  EXPECT_EQ(history(seasoning), "");

  // Counting an ingredient after the batch does not block the reversal: the 2000 flour is added to
  // the new count, giving 9900.
  count(flour, 7900);
  submit("inventory.unmake", batch);
  EXPECT_EQ(shelf(flour), "9900|0");
  EXPECT_EQ(history(dough), "made|4000|1\nunmade|-4000|0");
  EXPECT_EQ(history(salt), "made_into|-200|1\nunmade_into|200|0");
  EXPECT_EQ(refusal("inventory.unmake", batch), "INVARIANT: this batch was already reversed");
  EXPECT_EQ(refusal("inventory.make", Object{{"stockUnitId", seasoning}, {"batches", 1}}),
            "INVARIANT: an expanded unit is never made ahead — it is resolved at each sale");
}

TEST_F(Inventory, RecipesThatCannotBeResolvedChangeNothing) {
  const auto dough = track("Dough");
  const auto base = track("Base");
  const auto water = track("Water");
  const auto burger =
      made(submit("inventory.track", R"({"brand":"house","catalogItemId":"burger"})"), "stockUnitId");
  // These two recipes set up the chain base → dough → flour. Making flour from base would close
  // the loop, and turning dough into an expanded unit would put one expanded unit inside another.
  submit("inventory.update_unit", recipe(dough, "stocked", 1000, {{flour, 600}}));
  submit("inventory.update_unit", recipe(base, "expanded", 1000, {{dough, 250}}));
  // A single thousandth on the shelf is enough to keep the flour from becoming expanded.
  receive(flour, 1);
  // A copy of every column, compared after the refusals, so that a half-applied update would show.
  const auto before = rows("SELECT * FROM stock_units");

  const std::pair<json::Value, std::string> cases[] = {
      {recipe(flour, "stocked", 1, {{base, 1}}), "this recipe loops back to the unit it makes"},
      {recipe(flour, "stocked", 1, {{flour, 1}}), "a unit cannot be made from itself"},
      {recipe(flour, "stocked", 0, {{water, 1}}), "a recipe needs what one batch makes"},
      {recipe(flour, "Stocked", 1, {{water, 1}}), "a made unit is stocked or expanded"},
      {recipe(flour, "stocked", 1, {{water, 0}}), "every component takes more than nothing"},
      {recipe(water, "expanded", 1, {{base, 1}}), "an expanded unit cannot contain another expanded unit"},
      {recipe(dough, "expanded", 1, {{water, 1}}), "an expanded unit cannot contain another expanded unit"},
      {recipe(flour, "expanded", 1, {{water, 1}}),
       "count it to zero or correct it out before making it expanded — an expanded unit holds no stock"},
      {recipe(burger, "stocked", 1, {{water, 1}}),
       "this product already lists its components on the catalog item — one list, in one place"},
  };
  for (const auto& [update, message] : cases) {
    EXPECT_EQ(refusal("inventory.update_unit", update), "INVARIANT: " + message);
  }
  EXPECT_EQ(rows("SELECT * FROM stock_units"), before);

  // A recipe without components removes the old one. The yield and mode sent with it are dropped,
  // because neither means anything on its own.
  submit("inventory.update_unit", recipe(base, "expanded", 4000, {}));
  EXPECT_EQ(rows("SELECT components, yield_milli, mode FROM stock_units WHERE id = ?1", base),
            "NULL|NULL|NULL");
}

TEST_F(Inventory, EarlyEventsCountedInWholeUnits) {
  // Projects an event directly, without the command checks, since the older payload shape comes
  // from stored events and not from a command.
  const auto replay = [&](const std::string& type, const std::string& payload) {
    Event event{.type = type, .payload = parsed(payload)};
    event.created_at = "2026-03-10T12:00:00Z";
    must(projection::project_event(db(), event));
  };
  tamper("DELETE FROM stock_units");
  replay("inventory.counted",
         R"({"countId":"c","countedByStaffId":"s","lines":[{"movementId":"1","stockUnitId":"u","qty":3}]})");
  replay("inventory.received", R"({"receiveId":"r","receivedByStaffId":"s",
                                   "lines":[{"movementId":"2","stockUnitId":"u","qty":9,"qtyMilli":500}]})");
  replay("inventory.adjusted",
         R"({"adjustmentId":"3","stockUnitId":"u","delta":-1,"reason":"waste","adjustedByStaffId":"s"})");
  // Whole units count as 1000 each, but `qtyMilli` wins where both are given: 3000 + 500 − 1000 =
  // 2500. The table was emptied first, so the projection also has to create the row.
  EXPECT_EQ(shelf("u"), "2500|0");
}

}  // namespace
}  // namespace tessaron::test
