#pragma once

#include "base/money.h"
#include "model/stock_component.h"
#include "projection/stock_use.h"

/// One stock unit, as the rules need to know it.
namespace tessaron::queries {

/// An id without a row reads as neither live nor archived, and has no figures.
struct StockUnit {
  RECORD(StockUnit);
  FIELD(bool, live, computed("archived_at IS NULL"));
  FIELD(bool, archived, computed("archived_at IS NOT NULL"));
  FIELD(std::optional<std::string>, name);
  FIELD(std::optional<std::string>, measure, column("unit"));
  FIELD(std::optional<i64>, on_hand_milli);
  FIELD(i64, reserved_milli);
  FIELD(std::optional<i64>, reorder_milli);
  FIELD(std::optional<i64>, par_milli);
  FIELD(std::optional<i64>, cost_milli);
  FIELD(std::vector<StampedStockComponent>, components, lenient_column);
  FIELD(std::optional<i64>, yield_milli);
  FIELD(std::optional<std::string>, mode);

  bool has_recipe() const { return !components.empty() && yield_milli > 0; }

  /// It holds no stock: each sale takes its ingredients instead.
  bool expanded() const { return mode == "expanded"; }
};

Result<StockUnit> stock_unit(db::Connection& db, std::string_view unit_id);

/// At the units' current costs, in millionths of a minor unit. None when one of them has no cost.
Result<std::optional<i128>> cost_of_goods(db::Connection& db, const projection::StockAmounts& goods);

/// The same for several sets of goods, each unit's cost read once: for the lines of one order, whose costs
/// do not change between them.
class UnitCosts {
 public:
  explicit UnitCosts(db::Connection& db) : db_(&db) {}

  Result<std::optional<i128>> of_goods(const projection::StockAmounts& goods);

 private:
  Result<std::optional<i64>> of_unit(const std::string& unit_id);

  db::Connection* db_;
  json::Map<std::optional<i64>> known_;
};

}  // namespace tessaron::queries
