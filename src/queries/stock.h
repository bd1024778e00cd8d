#pragma once

#include "db/connection.h"
#include "model/stock_view.h"

/// The stock list, and the history of one unit.
namespace tessaron::queries {

/// Live units before archived ones, catalog units before the venue's own, then by brand and name.
Result<std::vector<StockUnitView>> stock_units_view(db::Connection& db);

/// Newest first. The limit is held between 1 and 500.
Result<std::vector<StockMovementView>> stock_movements_of_unit(db::Connection& db, std::string_view unit_id,
                                                               i64 limit);

/// Newest first. A row never spans an inventory act, so a running balance can walk through both.
Result<std::vector<StockSaleView>> stock_sales_of_unit(db::Connection& db, std::string_view unit_id);

/// Oldest first. The rows add up to the unit's reserved stock.
Result<std::vector<StockReservationView>> stock_reservations_of_unit(db::Connection& db,
                                                                     std::string_view unit_id);

}  // namespace tessaron::queries
