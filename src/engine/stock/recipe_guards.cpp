/*
 * Decides whether the recipe that an update would leave on a stock unit can stand. validate_recipe
 * lays the update over the stored unit, then checks the result by itself, against the catalog,
 * component by component, and along the chain of stored recipes. Expansion goes one level deep,
 * which is kept from both sides: check_component looks down at the ingredients, require_expandable
 * looks up at the recipes that use the unit.
 */
#include "engine/stock/recipe_guards.h"

#include <set>

#include "config/catalog_item.h"
#include "engine/stock/stock_guards.h"
#include "engine/stock/stock_stamps.h"

namespace tessaron::engine {
namespace {

// The merged state under test, not what the database holds yet.
struct Recipe {
  std::string unit_id;
  StockComponents components;
  bool expanded;
};

/// A sale expands one level only.
Failure refuse_nested_expansion() {
  return invariant("an expanded unit cannot contain another expanded unit");
}

/// A sale takes a product's own unit as it is, and only while the catalog lists nothing else for it.
Result<> check_catalog_unit(db::Connection& db, const Recipe& recipe) {
  constexpr std::string_view prefix = "item:";
  if (!recipe.unit_id.starts_with(prefix)) return {};
  if (recipe.expanded)
    return invariant("a product's own unit is made ahead and counted — stocked, never expanded");

  // Splits at the first colon after the prefix, so "item:north:tea:large" is brand "north" and
  // item "tea:large". An id without that colon names no catalog item and passes.
  const auto brand_and_item = recipe.unit_id.substr(prefix.size());
  const auto colon = brand_and_item.find(':');
  if (colon == std::string::npos) return {};
  const auto item =
      TRY(config::load_catalog_item(db, brand_and_item.substr(0, colon), brand_and_item.substr(colon + 1)))
          .item;
  if (!item || item->stock_components.empty()) return {};
  return invariant("this product already lists its components on the catalog item — one list, in one place");
}

Result<> check_component(db::Connection& db, const Recipe& recipe, const StampedStockComponent& component) {
  if (component.per_milli < 1) return invariant("every component takes more than nothing");
  if (component.unit == recipe.unit_id) return invariant("a unit cannot be made from itself");
  const auto ingredient = TRY(queries::stock_unit(db, component.unit));
  if (!ingredient.live) return invariant("no such stock unit: {}", component.unit);
  if (recipe.expanded && ingredient.expanded()) return refuse_nested_expansion();
  return {};
}

// Walks the stored recipes from the new components down, and refuses if it arrives back at the
// unit. If bread takes dough and dough is now to take bread, the walk pops bread, adds dough and
// stops there. `visited` reads a shared ingredient once and also ends the walk if stored recipes
// loop among themselves.
Result<> refuse_loop(db::Connection& db, const Recipe& recipe) {
  auto to_visit = recipe.components;
  std::set<std::string> visited;
  while (!to_visit.empty()) {
    // The id is moved out first, since pop_back destroys the element that held it.
    const auto unit_id = std::move(to_visit.back().unit);
    to_visit.pop_back();
    if (unit_id == recipe.unit_id) return invariant("this recipe loops back to the unit it makes");
    if (!visited.insert(unit_id).second) continue;
    const auto ingredients = TRY(queries::stock_unit(db, unit_id)).components;
    to_visit.insert(to_visit.end(), ingredients.begin(), ingredients.end());
  }
  return {};
}

Result<> require_expandable(db::Connection& db, const std::string& unit_id, const queries::StockUnit& unit) {
  // The quoted id is searched for, so that "item:a:1" does not match inside "item:a:10".
  const bool in_expanded_recipe = TRY(db.exists(
      "SELECT 1 FROM stock_units WHERE mode = 'expanded' AND id != ?1 AND instr(components, ?2) > 0", unit_id,
      json::quote(unit_id)));
  if (in_expanded_recipe) return refuse_nested_expansion();

  // Any figure other than 0 counts as stock, a negative one included; an unknown on-hand figure
  // counts as 0.
  const bool holds_stock = unit.reserved_milli != 0 || unit.on_hand_milli.value_or(0) != 0;
  if (unit.expanded() || !holds_stock) return {};
  return invariant(
      "count it to zero or correct it out before making it expanded — an expanded unit holds no stock");
}

}  // namespace

Result<> validate_recipe(db::Connection& db, const queries::StockUnit& unit,
                         const InventoryUpdateUnitPayload& update) {
  TRY(require_recipes_enabled(db));
  const auto& settings = update.settings;
  if (settings.removes_recipe()) return {};

  // Each setting falls back to the stored one, so an update of the yield alone is still checked
  // with the unit's present components. A yield given nowhere becomes 0 and is refused below.
  const auto mode = settings.mode.value_or(unit.mode.value_or("stocked"));
  const auto yield_milli = settings.yield_milli.value_or(unit.yield_milli.value_or(0));
  const Recipe recipe{update.stock_unit_id, settings.components.value_or(unit.components),
                      mode == "expanded"};
  if (recipe.components.empty()) return invariant("a yield or a mode needs components to go with them");
  if (yield_milli < 1) return invariant("a recipe needs what one batch makes");
  if (mode != "stocked" && !recipe.expanded) return invariant("a made unit is stocked or expanded");

  TRY(check_catalog_unit(db, recipe));
  for (const auto& component : recipe.components) TRY(check_component(db, recipe, component));
  TRY(refuse_loop(db, recipe));
  if (!recipe.expanded) return {};
  return require_expandable(db, recipe.unit_id, unit);
}

}  // namespace tessaron::engine
