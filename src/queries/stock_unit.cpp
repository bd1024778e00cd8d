/*
 * Looks up single stock units and prices sets of goods. `cost_of_goods` builds a `UnitCosts` for
 * one call, while a kept one reuses the costs it has read.
 */
#include "queries/stock_unit.h"

namespace tessaron::queries {

Result<StockUnit> stock_unit(db::Connection& db, std::string_view unit_id) {
  auto unit = TRY(db.select_first<StockUnit>("FROM stock_units WHERE id = ?1", unit_id));
  return std::move(unit).value_or(StockUnit{});
}

Result<std::optional<i128>> cost_of_goods(db::Connection& db, const projection::StockAmounts& goods) {
  return UnitCosts(db).of_goods(goods);
}

Result<std::optional<i128>> UnitCosts::of_goods(const projection::StockAmounts& goods) {
  i128 millionths = 0;
  for (const auto& [unit_id, qty_milli] : goods) {
    const auto cost_milli = TRY(of_unit(unit_id));
    if (!cost_milli) return std::nullopt;
    // Thousandths times thousandths: 2500 by 1200 gives 3000000 millionths. Widening first keeps
    // the product from overflowing.
    millionths += i128{qty_milli} * *cost_milli;
  }
  return millionths;
}

/// Without a row, a unit has no cost.
Result<std::optional<i64>> UnitCosts::of_unit(const std::string& unit_id) {
  auto known = known_.find(unit_id);
  if (known == known_.end()) {
    const auto costs =
        TRY(db_->all<std::optional<i64>>("SELECT cost_milli FROM stock_units WHERE id = ?1", unit_id));
    // A missing cost is remembered too, so it is not queried again.
    known = known_.emplace(unit_id, costs.empty() ? std::nullopt : costs.front()).first;
  }
  return known->second;
}

}  // namespace tessaron::queries
