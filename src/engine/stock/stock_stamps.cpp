/*
 * Works out the components and costs that a sale's events carry. Components come from the
 * catalog's list, with expanded units replaced by their ingredients, or from the item's own unit;
 * costs come from the goods of each live line. Amounts are in thousandths, and a cost that cannot
 * be known stays empty all the way through.
 */
#include "engine/stock/stock_stamps.h"

#include <algorithm>

#include "config/venue_settings.h"
#include "model/stock_figures.h"
#include "projection/stock_use.h"
#include "queries/stock_unit.h"

namespace tessaron::engine {
namespace {

// A linear search keeps the order of first appearance, which a map would lose. The sum is formed
// in i128 before it is narrowed.
void merge_component(StockComponents& components, const std::string& unit_id, i128 per_milli) {
  const auto known = std::ranges::find(components, unit_id, &StampedStockComponent::unit);
  if (known == components.end()) {
    components.push_back({.unit = unit_id, .per_milli = saturate(per_milli)});
  } else {
    known->per_milli = saturate(known->per_milli + per_milli);
  }
}

/// None when the line takes nothing, or something whose cost is unknown: a gap is not a cost of 0.
Result<std::optional<i64>> cost_of_line(queries::UnitCosts& costs, const projection::StockAmounts* goods) {
  if (!goods || goods->empty()) return std::nullopt;
  const auto millionths = TRY(costs.of_goods(*goods));
  if (!millionths) return std::nullopt;
  // The total is in millionths of a minor unit and is rounded once, at the end: 1,499,999 becomes
  // 1 and 1,500,000 becomes 2.
  return clamp_to_stock_range(divide_half_up(*millionths, milli_per_whole * milli_per_whole));
}

}  // namespace

Result<StockComponents> expand_recipe_components(db::Connection& db,
                                                 std::span<const StampedStockComponent> components) {
  StockComponents expanded;
  for (const auto& component : components) {
    const auto unit = TRY(queries::stock_unit(db, component.unit));
    // Anything that fails one of these tests stays in the list as itself; only a unit that passes
    // all three reaches the division by its yield.
    if (!unit.live || !unit.expanded() || !unit.has_recipe()) {
      merge_component(expanded, component.unit, component.per_milli);
      continue;
    }
    for (const auto& ingredient : unit.components) {
      // If a batch of 2,000 takes 500 of flour, a component of 1,000 takes 500 * 1,000 / 2,000 =
      // 250.
      merge_component(expanded, ingredient.unit,
                      divide_half_up(i128{ingredient.per_milli} * component.per_milli, *unit.yield_milli));
    }
  }
  return expanded;
}

std::string catalog_unit_id(std::string_view brand, std::string_view catalog_item_id) {
  return fmt::format("item:{}:{}", brand, catalog_item_id);
}

Result<StockComponents> stamp_line_stock_components(db::Connection& db, std::string_view brand,
                                                    std::string_view catalog_item_id,
                                                    std::span<const StampedStockComponent> listed) {
  // The catalog's list wins even when the item's own unit is tracked, so a sale never moves both.
  if (!listed.empty()) return expand_recipe_components(db, listed);
  const auto own_unit_id = catalog_unit_id(brand, catalog_item_id);
  if (!TRY(queries::stock_unit(db, own_unit_id)).live) return StockComponents{};
  return StockComponents{{.unit = own_unit_id, .per_milli = milli_per_whole}};
}

Result<std::vector<LineCost>> stamp_line_costs(db::Connection& db, const std::string& order_id) {
  // `IS NOT` keeps lines whose source is NULL, which `!=` would drop.
  static const auto line_ids_sql = fmt::format(R"(
      SELECT id FROM order_items oi
      WHERE order_id = ?1 AND {} AND source IS NOT 'share'
      ORDER BY created_at, id)",
                                               projection::live_line_sql);
  std::vector<LineCost> costs;
  if (!TRY(config::read(db, settings::costing_enabled))) return costs;
  queries::UnitCosts unit_costs(db);
  const auto settled = TRY(projection::orders_settled_with(db, order_id));
  for (const auto& id : settled) {
    const auto line_ids = TRY(db.all<std::string>(line_ids_sql, id));
    const auto goods = TRY(projection::stock_of_order_by_line(db, id));
    for (const auto& line_id : line_ids) {
      // A line without goods still gets an entry, with no cost, so the result covers each selected
      // line.
      const auto line_goods = goods.find(line_id);
      const auto cost_minor =
          TRY(cost_of_line(unit_costs, line_goods == goods.end() ? nullptr : &line_goods->second));
      costs.push_back({.order_item_id = line_id, .cost_minor = cost_minor});
    }
  }
  return costs;
}

}  // namespace tessaron::engine
