/*
 * Drives the inventory by commands and reads the stock tables directly with SQL, as text that a
 * test can compare whole. The id that `track` answers is what the other helpers take.
 */
#include "support/engine/stock_test.h"

namespace tessaron::test {

using json::Array;
using json::Object;

// The base constructor has already loaded the tax rates and the menu when these switches are set.
StockTest::StockTest() {
  for (const auto* key :
       {"inventory.enabled", "inventory.recipes", "costing.enabled", "purchasing.enabled"}) {
    set(key, "true");
  }
}

std::string StockTest::track(std::string_view name, std::string_view measure, Here where) {
  return made(submit("inventory.track", Object{{"name", name}, {"unit", measure}}, where), "stockUnitId");
}

std::string StockTest::receive(const std::string& unit_id, i64 qty_milli, const Payload& more, Here where) {
  // `more` is laid over the line, not over the command around it, so a `qtyMilli` in it replaces
  // the argument.
  const auto line = with(Object{{"stockUnitId", unit_id}, {"qtyMilli", qty_milli}}, more);
  return made(submit("inventory.receive", Object{{"lines", Array{line}}}, where), "receiveId");
}

std::string StockTest::count(const std::string& unit_id, i64 qty_milli, Here where) {
  const json::Value line = Object{{"stockUnitId", unit_id}, {"qtyMilli", qty_milli}};
  return made(submit("inventory.count", Object{{"lines", Array{line}}}, where), "countId");
}

json::Value StockTest::recipe(const std::string& unit_id, std::string_view mode, i64 yield_milli,
                              std::initializer_list<std::pair<std::string, i64>> components) {
  // The components keep the order given, and none at all gives an empty list.
  Array list;
  for (const auto& [unit, per_milli] : components)
    list.push_back(Object{{"unit", unit}, {"perMilli", per_milli}});
  return Object{{"stockUnitId", unit_id}, {"mode", mode}, {"yieldMilli", yield_milli}, {"components", list}};
}

std::string StockTest::shelf(const std::string& unit_id) {
  return rows("SELECT on_hand_milli, reserved_milli FROM stock_units WHERE id = ?1", unit_id);
}

std::string StockTest::cost(const std::string& unit_id) {
  return rows("SELECT cost_milli, cost_source FROM stock_units WHERE id = ?1", unit_id);
}

std::string StockTest::history(const std::string& unit_id) {
  // Without ORDER BY, SQLite promises no order and the text could not be compared reliably.
  return rows(
      "SELECT kind, delta_milli, reversed FROM stock_movements WHERE stock_unit_id = ?1 ORDER BY rowid",
      unit_id);
}

}  // namespace tessaron::test
