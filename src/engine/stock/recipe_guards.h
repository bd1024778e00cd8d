#pragma once

#include "model/stock_unit.h"
#include "queries/stock_unit.h"

namespace tessaron::engine {

/// Checks the recipe that a unit would have after an update: what the update gives, and otherwise what the
/// unit has. Removing a recipe is always allowed.
Result<> validate_recipe(db::Connection& db, const queries::StockUnit& unit,
                         const InventoryUpdateUnitPayload& update);

}  // namespace tessaron::engine
