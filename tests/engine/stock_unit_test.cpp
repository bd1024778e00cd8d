/*
 * Creates, archives and revives stock units and gives them recipes, then reads the stored rows
 * back. A catalog unit has an id built from brand and item, while a custom unit gets a new id each
 * time. Refusals are checked by their full text, and for recipes also by comparing the table
 * before and after.
 */
#include "support/engine/stock_test.h"

namespace tessaron::test {
namespace {

using json::Array;
using json::Object;

class StockUnits : public StockTest {
 protected:
  std::string units() {
    // The last column is 1 for a live unit and 0 for an archived one.
    return rows("SELECT id, name, unit, archived_at IS NULL FROM stock_units ORDER BY id");
  }
};

TEST_F(StockUnits, ACatalogUnitIsNamedAsGivenAndAUnitOfOurOwnAsTrimmed) {
  submit("inventory.track", R"({"brand":"house","catalogItemId":"soup","name":"  ","unit":""})");
  // The leading em space is outside ASCII and is trimmed too, and " PC " becomes "pc". The name of
  // a catalog unit stays as it was sent, even if it is only spaces.
  const auto cups = track("\u2003Cups ", " PC ");
  // Two custom units may share a name: the id, not the name, tells them apart.
  EXPECT_NE(track("\u2003Cups ", "pc"), cups);
  EXPECT_EQ(rows("SELECT name, unit FROM stock_units ORDER BY name"), "  |NULL\nCups|pc\nCups|pc");

  // The empty array reads as a record with no fields, so it fails on the missing name and not on
  // its type. The last case relies on the soup tracked at the top of this test.
  const std::pair<const char*, std::string> cases[] = {
      {R"({"brand":"house"})", "a catalog unit needs both brand and item id"},
      {R"({"catalogItemId":"soup","name":"Soup"})", "a catalog unit needs both brand and item id"},
      {R"({"name":" \t "})", "a custom stock unit needs a name"},
      {"[]", "a custom stock unit needs a name"},
      {R"({"name":"Salt","unit":"kilo"})", "not a unit of measure this ledger knows"},
      {R"({"brand":"house","catalogItemId":"soup"})", "already tracked"},
  };
  for (const auto& [payload, message] : cases) {
    EXPECT_EQ(refusal("inventory.track", payload), "INVARIANT: " + message) << payload;
  }
  EXPECT_EQ(refusal("inventory.retrack", Object{{"stockUnitId", "unit:gone"}}), "INVARIANT: not tracked");
  EXPECT_EQ(refusal("inventory.untrack", Object{{"stockUnitId", "unit:gone"}}), "INVARIANT: not tracked");
}

TEST_F(StockUnits, AnArchivedUnitIsNamedAgainOnlyAsItsCatalogItem) {
  submit("inventory.track", R"({"brand":"house","catalogItemId":"wine"})");
  const Object wine{{"stockUnitId", "item:house:wine"}};
  submit("inventory.untrack", wine);
  const auto line = [](const Payload& names) {
    return Object{{"lines", Array{with(names, R"({"qtyMilli":2000})")}}};
  };
  // By its id an archived unit is refused, for a delivery and for a count alike.
  EXPECT_EQ(refusal("inventory.receive", line(wine)), "INVARIANT: no such stock unit: item:house:wine");
  EXPECT_EQ(refusal("inventory.count", line(wine)), "INVARIANT: no such stock unit: item:house:wine");

  // Naming the brand and item instead brings the same unit back to life under its old id, and the
  // delivery is booked on it.
  submit("inventory.receive", line(R"({"brand":"house","catalogItemId":"wine"})"));
  EXPECT_EQ(units(), "item:house:wine|NULL|NULL|1");
  EXPECT_EQ(shelf("item:house:wine"), "2000|0");
}

TEST_F(StockUnits, ARecipeIsCheckedBeforeAnythingChanges) {
  const auto flour = track("Flour");
  const auto water = track("Water");
  const auto old_salt = track("Salt");
  const auto dough = track("Dough");
  submit("inventory.untrack", Object{{"stockUnitId", old_salt}});
  // Dough needs a valid recipe first, because the first two cases below change only its yield or
  // its mode.
  submit("inventory.update_unit", recipe(dough, "stocked", 2000, {{flour, 1000}, {water, 600}}));
  submit("inventory.track", R"({"brand":"house","catalogItemId":"soup"})");
  // All columns are taken, so a refusal that altered even a timestamp would be noticed.
  const auto before = rows("SELECT * FROM stock_units");

  // The mode is matched exactly, so "expanded " with a space at its end is refused. An archived
  // ingredient is refused like one that does not exist.
  const std::pair<json::Value, std::string> cases[] = {
      {Object{{"stockUnitId", dough}, {"yieldMilli", 0}}, "a recipe needs what one batch makes"},
      {Object{{"stockUnitId", dough}, {"mode", "expanded "}}, "a made unit is stocked or expanded"},
      {recipe(dough, "stocked", 1000, {{old_salt, 10}}), "no such stock unit: " + old_salt},
      {recipe("item:house:soup", "expanded", 1000, {{water, 300}}),
       "a product's own unit is made ahead and counted — stocked, never expanded"},
  };
  for (const auto& [update, message] : cases) {
    EXPECT_EQ(refusal("inventory.update_unit", update), "INVARIANT: " + message) << update.dump();
  }
  set("inventory.recipes", "on");
  // Only "true" switches recipes on, so "on" counts as off. The switch is checked even for an
  // update that takes a recipe away.
  EXPECT_EQ(refusal("inventory.update_unit", recipe(dough, "stocked", 1000, {})),
            "INVARIANT: made-in-house units are switched off for this venue (Settings → Inventory)");
  EXPECT_EQ(rows("SELECT * FROM stock_units"), before);

  // Taking a recipe away looks at nothing beside it.
  set("inventory.recipes", "true");
  // With no components, the unknown mode and the yield of 0 are not examined, and all three
  // columns are cleared.
  submit("inventory.update_unit", recipe(dough, "Bogus", 0, {}));
  EXPECT_EQ(rows("SELECT components, yield_milli, mode FROM stock_units WHERE id = ?1", dough),
            "NULL|NULL|NULL");
  submit("inventory.update_unit", recipe("item:house:soup", "stocked", 4000, {{water, 3000}}));
  EXPECT_EQ(rows("SELECT components, yield_milli, mode FROM stock_units WHERE id = 'item:house:soup'"),
            fmt::format(R"([{{"unit":"{}","perMilli":3000}}]|4000|stocked)", water));
}

TEST_F(StockUnits, TheLoopSearchEndsAtALoopThatDoesNotComeBack) {
  const auto sauce = track("Sauce");
  const auto stock = track("Stock");
  const auto soup = track("Soup");
  // Two recipes that use each other, as an older version may have stored them.
  const auto uses = [](const std::string& unit) {
    // Doubled braces come out as single ones. The result goes into the next format call as an
    // argument, so its braces are not read again.
    return fmt::format(R"([{{"unit":"{}","perMilli":1}}])", unit);
  };
  // Written straight to the table, because the command refuses a recipe that closes a loop.
  tamper(fmt::format(
      "UPDATE stock_units SET components = '{}', yield_milli = 1, mode = 'stocked' WHERE id = '{}'",
      uses(stock), sauce));
  tamper(fmt::format(
      "UPDATE stock_units SET components = '{}', yield_milli = 1, mode = 'stocked' WHERE id = '{}'",
      uses(sauce), stock));

  // From sauce the search goes to stock and back to sauce without meeting soup. It must remember
  // where it has been, or it would never end. Saving soup first also matters below, where sauce
  // made from soup leads back to sauce.
  submit("inventory.update_unit", recipe(soup, "stocked", 1000, {{sauce, 200}}));
  EXPECT_EQ(refusal("inventory.update_unit", recipe(sauce, "stocked", 1000, {{soup, 1}})),
            "INVARIANT: this recipe loops back to the unit it makes");
}

}  // namespace
}  // namespace tessaron::test
