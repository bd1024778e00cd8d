#include "queries/stock_unit.h"

namespace tessaron::queries {

Result<StockUnit> stock_unit(db::Connection& db, std::string_view unit_id) {
  auto unit = TRY(db.select_first<StockUnit>("FROM stock_units WHERE id = ?1", unit_id));
  return std::move(unit).value_or(StockUnit{});
}

Result<std::optional<i128>> cost_of_goods(db::Connection& db, const projection::StockAmounts& goods) {
  i128 millionths = 0;
  for (const auto& [unit_id, qty_milli] : goods) {
    const auto cost_milli = TRY(stock_unit(db, unit_id)).cost_milli;
    if (!cost_milli) return std::nullopt;
    millionths += i128{qty_milli} * *cost_milli;
  }
  return millionths;
}

}  // namespace tessaron::queries
