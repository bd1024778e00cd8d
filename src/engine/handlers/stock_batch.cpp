// Making a unit in house from its recipe. Ingredients are taken whether or not the ledger has them.
#include "base/ids.h"
#include "base/text.h"
#include "engine/stock/stock_guards.h"
#include "engine/stock/stock_stamps.h"
#include "model/stock_act.h"
#include "model/stock_figures.h"

namespace tessaron::engine {
namespace {

// Turns a number of batches into a quantity, or takes the stated amount as it stands. With a yield
// of 2500, three batches make 7500. A request that gives neither counts as 0 and is refused along
// with zero and negative amounts.
Result<i64> amount_made(const InventoryMakePayload& request, i64 yield_milli) {
  if (request.batches && request.made_milli) return invariant("batches or an amount, not both");
  // Widened before the multiplication, so that a very large batch count cannot overflow i64 before
  // the range check sees it.
  const auto made_milli =
      request.batches ? i128{*request.batches} * yield_milli : request.made_milli.value_or(0);
  if (made_milli < 1) return invariant("a batch makes more than nothing");
  return require_quantity_in_range(made_milli);
}

/// An ingredient that is expanded has no stock to give, so its own ingredients are taken instead.
Result<StockComponents> consumed_ingredients(db::Connection& db, const queries::StockUnit& unit,
                                             i64 made_milli) {
  // A copy, because the unit's own recipe states its quantities against one yield and has to keep
  // them. In the copy per_milli becomes what this batch takes: 500 against a yield of 2000 turns
  // into 750 when 3000 are made.
  auto consumed = unit.components;
  for (auto& ingredient : consumed) {
    ingredient.per_milli = TRY(require_quantity_in_range(
        divide_half_up(i128{ingredient.per_milli} * made_milli, *unit.yield_milli)));
  }
  return expand_recipe_components(db, consumed);
}

/// None when an ingredient has no cost.
Result<std::optional<i64>> unit_cost_of_batch(db::Connection& db, const InventoryMadePayload& batch) {
  // Assigns by unit id and does not add up, so the batch has to name a unit on one line at most; a
  // second line would replace the first in the cost.
  projection::StockAmounts goods;
  for (const auto& line : batch.lines) goods[line.stock_unit_id] = line.qty_milli;
  const auto total = TRY(queries::cost_of_goods(db, goods));
  if (!total) return std::nullopt;
  // The divisor cannot be zero here, since amount_made refuses anything below 1.
  return TRY(require_cost_in_range(divide_half_up(*total, batch.made_milli)));
}

Result<Drafts> make_batch(const Context& context, const Command& command) {
  auto& db = context.db;
  TRY(require_inventory_writer(context));
  TRY(require_recipes_enabled(db));
  const auto payload = TRY(decode<InventoryMakePayload>(command));
  const auto unit = TRY(require_tracked_unit(db, payload.stock_unit_id));
  // Stands before the yield is dereferenced, both below and in consumed_ingredients.
  if (!unit.has_recipe()) return invariant("this unit has no recipe to make it from");
  if (unit.expanded()) return invariant("an expanded unit is never made ahead — it is resolved at each sale");
  const auto made_milli = TRY(amount_made(payload, *unit.yield_milli));
  const auto ingredients = TRY(consumed_ingredients(db, unit, made_milli));

  InventoryMadePayload batch{.stock_unit_id = payload.stock_unit_id,
                             .made_milli = made_milli,
                             .lot = non_blank(payload.lot),
                             .expires_at = non_blank(payload.expires_at),
                             .note = non_blank(payload.note),
                             .made_by_staff_id = command.staff_id};
  // One forecast follows the whole batch: the made unit goes up, then the ingredients go down. A
  // move that fails ends the command with no draft.
  ShelfForecast shelf(db);
  TRY(shelf.move(batch.stock_unit_id, made_milli));
  for (const auto& [unit_id, qty_milli] : ingredients) {
    TRY(shelf.move(unit_id, -i128{qty_milli}));
    batch.lines.push_back({.movement_id = new_id(), .stock_unit_id = unit_id, .qty_milli = qty_milli});
  }
  // Has to wait for the loop above, because the cost is worked out from the lines it fills in.
  batch.unit_cost_milli = TRY(unit_cost_of_batch(db, batch));
  batch.costing_policy = TRY(costing_policy(db));
  batch.make_id = new_id();
  batch.made_movement_id = new_id();
  return drafts(no_order, batch);
}

/// Only a count of the made unit stands in the way, not one of an ingredient.
Result<Drafts> reverse_batch(const Context& context, const Command& command) {
  auto& db = context.db;
  TRY(require_inventory_writer(context));
  const auto payload = TRY(decode<InventoryUnmakePayload>(command));
  // Both lookups go by make_id, so the reversal undoes what was booked then, even if the recipe
  // has changed since.
  const auto made = TRY(booked_movements(db, "make_id = ?1 AND kind = 'made'", payload.make_id));
  // Has to come before made.front() is read, which needs at least one movement.
  TRY(require_reversible(made, "batch"));
  const auto taken = TRY(booked_movements(db, "make_id = ?1 AND kind = 'made_into'", payload.make_id));

  InventoryMakeReversedPayload reversal{.make_id = payload.make_id,
                                        .stock_unit_id = made.front().stock_unit_id,
                                        .made_milli = made.front().delta_milli,
                                        .note = non_blank(payload.note),
                                        .reversed_by_staff_id = command.staff_id};
  ShelfForecast shelf(db);
  TRY(shelf.move(reversal.stock_unit_id, -reversal.made_milli));
  for (const auto& movement : taken) {
    // An ingredient's movement was booked as a negative change, so negating it puts the stock
    // back: a delta of -750 moves the shelf by 750 and is written on the line as 750.
    TRY(shelf.move(movement.stock_unit_id, -movement.delta_milli));
    reversal.lines.push_back({.movement_id = new_id(),
                              .stock_unit_id = movement.stock_unit_id,
                              .qty_milli = -movement.delta_milli});
  }
  reversal.reversal_movement_id = new_id();
  return drafts(no_order, reversal);
}

}  // namespace

Routes stock_batch_routes() {
  return {route<InventoryMakePayload>(make_batch), route<InventoryUnmakePayload>(reverse_batch)};
}

}  // namespace tessaron::engine
