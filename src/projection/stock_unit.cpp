/*
 * Applies events about the stock units themselves: starting, stopping and resuming tracking,
 * editing settings and typing in a cost. Untracking archives the row, so that resuming finds its
 * figure again. An edit writes the given settings column by column and ends with the recipe, whose
 * columns depend on each other.
 */
#include "model/stock_unit.h"

#include "projection/order_stock.h"
#include "projection/projector.h"
#include "projection/stock_ledger.h"

namespace tessaron::projection {
namespace {

Result<> unit_tracked(db::Connection& db, const Event& event, const InventoryTrackedPayload& unit) {
  return track_stock_unit(db, event, unit);
}

/// The row stays, with its figure and its history.
Result<> unit_untracked(db::Connection& db, const Event& event, const InventoryUntrackedPayload& unit) {
  // The reserved figure is zeroed here and worked out anew by refresh_reserved_stock when the unit
  // is tracked again.
  return db.run("UPDATE stock_units SET archived_at = ?2, updated_at = ?2, reserved_milli = 0 WHERE id = ?1",
                unit.stock_unit_id, event.created_at);
}

Result<> unit_retracked(db::Connection& db, const Event& event, const InventoryRetrackedPayload& unit) {
  TRY(db.run("UPDATE stock_units SET archived_at = NULL, updated_at = ?2 WHERE id = ?1", unit.stock_unit_id,
             event.created_at));
  return refresh_reserved_stock(db, event, unit.stock_unit_id);
}

db::Value stored_setting(const std::string& text) {
  return text.empty() ? db::Value() : db::Value(text);
}

// Zero or less takes the setting away, as empty text does above. A setting that is not given does
// not get this far.
db::Value stored_setting(i64 qty_milli) {
  return qty_milli > 0 ? db::Value(qty_milli) : db::Value();
}

Result<> update_recipe(db::Connection& db, const Event& event, const InventoryUnitUpdatedPayload& update) {
  const auto& settings = update.settings;
  if (settings.components) {
    // Runs before the update below, so that a yield or mode given in the same event wins. A NULL
    // recipe clears both, and a recipe on a unit without a mode starts it as 'stocked'.
    TRY(db.run(R"(
        UPDATE stock_units
        SET components = ?2, yield_milli = IIF(?2 IS NULL, NULL, yield_milli),
            mode = IIF(?2 IS NULL, NULL, COALESCE(mode, 'stocked')), updated_at = ?3
        WHERE id = ?1)",
               update.stock_unit_id, stock_components_column(*settings.components), event.created_at));
  }
  return db.run(
      "UPDATE stock_units SET yield_milli = COALESCE(?2, yield_milli), mode = COALESCE(?3, mode) WHERE id = ?1",
      update.stock_unit_id, settings.yield_milli, settings.mode);
}

Result<> unit_updated(db::Connection& db, const Event& event, const InventoryUnitUpdatedPayload& update) {
  const auto set_if_given = [&](std::string_view column, const auto& setting) -> Result<> {
    if (!setting) return {};
    // A column name cannot be bound as a parameter, so it is formatted into the text from the
    // literals below.
    return db.run(fmt::format("UPDATE stock_units SET {} = ?2, updated_at = ?3 WHERE id = ?1", column),
                  update.stock_unit_id, stored_setting(*setting), event.created_at);
  };
  TRY(set_if_given("name", update.settings.name));
  TRY(set_if_given("unit", update.settings.unit));
  TRY(set_if_given("location", update.settings.location));
  TRY(set_if_given("pack_milli", update.settings.pack_milli));
  TRY(set_if_given("pack_code", update.settings.pack_code));
  TRY(set_if_given("reorder_milli", update.settings.reorder_milli));
  TRY(set_if_given("par_milli", update.settings.par_milli));
  return update_recipe(db, event, update);
}

Result<> unit_cost_set(db::Connection& db, const Event&, const CostingUnitCostSetPayload& cost) {
  // A typed cost replaces the old one without averaging: 250 minor units are stored as 250000.
  return set_unit_cost(db, cost.stock_unit_id, i128{cost.unit_cost_minor} * milli_per_whole, "typed");
}

}  // namespace

Projectors stock_unit_projectors() {
  return {on(unit_tracked), on(unit_untracked), on(unit_retracked), on(unit_updated), on(unit_cost_set)};
}

}  // namespace tessaron::projection
