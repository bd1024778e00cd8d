#pragma once

#include "support/engine/till_test.h"

namespace tessaron::test {

/// A venue with inventory, recipes, costing and purchasing switched on, and nothing tracked yet.
class StockTest : public TillTest {
 protected:
  StockTest();

  /// Tracks a unit of the venue's own, and answers its id.
  std::string track(std::string_view name, std::string_view measure = "kg", Here where = Here::current());

  /// Each answers the id of the act. `more` adds to the line.
  std::string receive(const std::string& unit_id, i64 qty_milli, const Payload& more = "{}",
                      Here where = Here::current());
  std::string count(const std::string& unit_id, i64 qty_milli, Here where = Here::current());

  /// The payload of "inventory.update_unit" that gives a unit a recipe.
  static json::Value recipe(const std::string& unit_id, std::string_view mode, i64 yield_milli,
                            std::initializer_list<std::pair<std::string, i64>> components);

  /// "on hand|reserved".
  std::string shelf(const std::string& unit_id);

  /// "thousandths|source".
  std::string cost(const std::string& unit_id);

  /// A line of "kind|delta|reversed" for each movement, oldest first.
  std::string history(const std::string& unit_id);
};

}  // namespace tessaron::test
