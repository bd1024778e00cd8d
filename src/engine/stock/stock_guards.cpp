/*
 * Gives stock handlers either a value to go on with or a refusal that says why: whether a module
 * is on, which unit a line means, whether an act can be undone, and whether a figure fits. Nothing
 * here writes to the database. Range checks take i128, so that a sum is formed in full before it
 * is judged and narrowed.
 */
#include "engine/stock/stock_guards.h"

#include <algorithm>

#include "base/text.h"
#include "config/catalog_item.h"
#include "config/venue_settings.h"
#include "engine/core/approvals.h"
#include "engine/stock/stock_stamps.h"
#include "model/stock_figures.h"

namespace tessaron::engine {

Result<> require_inventory_enabled(db::Connection& db) {
  if (TRY(config::read(db, settings::inventory_enabled))) return {};
  return invariant("inventory is switched off for this venue");
}

Result<> require_inventory_writer(const Context& context) {
  TRY(require_permission(context, Permission::InventoryWrite));
  return require_inventory_enabled(context.db);
}

Result<> require_recipes_enabled(db::Connection& db) {
  if (TRY(config::read(db, settings::recipes_enabled))) return {};
  return invariant("made-in-house units are switched off for this venue (Settings → Inventory)");
}

Result<queries::StockUnit> require_tracked_unit(db::Connection& db, std::string_view unit_id) {
  // The query yields a unit even for an id without a row, so `live` has to be tested before the
  // rest means anything.
  auto unit = TRY(queries::stock_unit(db, unit_id));
  if (!unit.live) return invariant("not tracked");
  return unit;
}

Result<> refuse_expanded_unit(const queries::StockUnit& unit) {
  if (!unit.expanded()) return {};
  return invariant("an expanded unit holds no stock — its ingredients are what is received and counted");
}

std::string normalise_pack_code(std::string_view code) {
  return without_white_space(code);
}

Result<LineUnit> resolve_line_unit(db::Connection& db, const std::optional<std::string>& unit_id,
                                   const std::optional<std::string>& brand,
                                   const std::optional<std::string>& catalog_item_id) {
  // An id wins over a catalog item when a line gives both. The catalog path tests neither `live`
  // nor the mode: the item may be untracked still, and check_catalog_unit refuses to make a
  // product's own unit expanded.
  if (unit_id) {
    const auto unit = TRY(queries::stock_unit(db, *unit_id));
    if (!unit.live) return invariant("no such stock unit: {}", *unit_id);
    TRY(refuse_expanded_unit(unit));
    return LineUnit{*unit_id, std::nullopt};
  }
  if (!brand || !catalog_item_id) return invariant("a line needs a stock unit or a catalog item");
  const auto item = TRY(config::load_catalog_item(db, *brand, *catalog_item_id)).item;
  return LineUnit{catalog_unit_id(*brand, *catalog_item_id), item ? std::optional(item->name) : std::nullopt};
}

Result<std::optional<std::string>> costing_policy(db::Connection& db) {
  // Only a policy that the venue chose goes into the event, read as the settings page reads it; the
  // projection takes none for the last price.
  const auto& policies = json::wire_names<CostingPolicy>;
  // `chosen` is a position in `policies`, so the event carries the table's own spelling.
  const auto chosen = config::read_word(TRY(config::stored_text(db, settings::costing_policy)), policies);
  if (!chosen) return std::nullopt;
  return std::string(policies[*chosen]);
}

Result<std::vector<BookedMovement>> booked_movements(db::Connection& db, std::string_view condition,
                                                     std::string_view act_id) {
  // `condition` becomes part of the statement and must be SQL that refers to the table as `m`;
  // only `act_id` is bound.
  return db.select<BookedMovement>(fmt::format("FROM stock_movements m WHERE {} ORDER BY id", condition),
                                   act_id);
}

// One reversed or counted movement blocks the whole act, as it cannot be undone in part. Say 5 are
// on the shelf, a delivery adds 10 and a count then sets 12: taking the 10 back would leave 2,
// though 12 were seen.
Result<> require_reversible(const std::vector<BookedMovement>& movements, std::string_view act) {
  if (movements.empty()) return invariant("no such {}", act);
  if (std::ranges::any_of(movements, &BookedMovement::reversed)) {
    return invariant("this {} was already reversed", act);
  }
  if (std::ranges::any_of(movements, &BookedMovement::counted_since)) {
    return invariant(
        "a stocktake has counted this since the {0} — correct the count instead of reversing the {0}", act);
  }
  return {};
}

Result<i64> require_quantity_in_range(i128 qty_milli) {
  if (!in_stock_range(qty_milli)) return invariant("stock quantity exceeds the supported range");
  return static_cast<i64>(qty_milli);
}

Result<i64> require_cost_in_range(i128 cost_milli) {
  if (cost_milli < 0) return invariant("a unit cost cannot be negative");
  if (!in_stock_range(cost_milli)) return invariant("unit cost exceeds the supported range");
  return static_cast<i64>(cost_milli);
}

// Adds up a command's moves per unit, so that two lines which each fit are refused if together
// they do not. The on-hand figure is read from the database on each call, so the command's own
// movements must not be booked yet, or they would count twice. A move refused for its total stays
// in that total, so the forecast is of no use after a failure.
Result<> ShelfForecast::move(const std::string& unit_id, i128 delta_milli) {
  const auto on_hand_milli = TRY(queries::stock_unit(db_, unit_id)).on_hand_milli.value_or(0);
  moved_milli_[unit_id] += TRY(require_quantity_in_range(delta_milli));
  TRY(require_quantity_in_range(i128{on_hand_milli} + moved_milli_[unit_id]));
  return {};
}

}  // namespace tessaron::engine
