/*
 * Answers questions about stock units, supply usage and purchasing, and changes nothing. A stock
 * unit's id leads to three views of it: the acts that moved it, the sales that used it and the
 * orders that reserve it. Each handler runs one query inside `call.read` and passes on its rows or
 * its error.
 */
#include "queries/stock.h"

#include "app/command.h"
#include "queries/purchasing.h"
#include "queries/supply_usage.h"

namespace tessaron::app {
namespace {

// Used only when the caller names no limit.
constexpr std::int32_t default_movements = 100;

READ_COMMAND(Slow, inventory_stock, queries::stock_units_view,
             "Every stock unit, archived ones last. An untracked item has no row.");

Result<std::vector<StockMovementView>> inventory_movements(Call& call, const std::string& stock_unit_id,
                                                           std::optional<std::int32_t> limit) {
  return call.read([&](db::Connection& db) {
    // Null becomes 100. Any number goes on as sent, so a limit of 600 reaches the query as 600;
    // the cap is not applied in this handler.
    return queries::stock_movements_of_unit(db, stock_unit_id, limit.value_or(default_movements));
  });
}
SLOW_COMMAND(inventory_movements, "stockUnitId, limit",
             "A unit's inventory acts, newest first: 100 unless told otherwise, and at most 500.");

// Takes no limit, unlike `inventory_movements`, so the caller cannot ask for a shorter list.
Result<std::vector<StockSaleView>> inventory_sales(Call& call, const std::string& stock_unit_id) {
  return call.read([&](db::Connection& db) { return queries::stock_sales_of_unit(db, stock_unit_id); });
}
SLOW_COMMAND(inventory_sales, "stockUnitId",
             "What selling took of a unit, for each business date and each stretch between two acts.");

Result<std::vector<StockReservationView>> inventory_reservations(Call& call,
                                                                 const std::string& stock_unit_id) {
  return call.read(
      [&](db::Connection& db) { return queries::stock_reservations_of_unit(db, stock_unit_id); });
}
COMMAND(inventory_reservations, "stockUnitId", "The orders behind a unit's reserved figure.");

// The two dates are passed on in the order given, without a check that the first is the earlier.
Result<SupplyUsageView> supply_usage(Call& call, const std::string& from_date, const std::string& to_date) {
  return call.read([&](db::Connection& db) { return queries::query_supply_usage(db, from_date, to_date); });
}
SLOW_COMMAND(supply_usage, "fromDate, toDate",
             "What the venue used between two business dates, both included.");

READ_COMMAND(Slow, purchasing_book, queries::read_purchasing_book,
             "Every supplier, purchase order and receipt.");

}  // namespace
}  // namespace tessaron::app
