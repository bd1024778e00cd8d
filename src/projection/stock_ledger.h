#pragma once

#include "base/money.h"
#include "db/connection.h"
#include "model/envelope.h"
#include "model/stock_view.h"
#include "projection/order_stock.h"
#include "projection/stored/stock.h"

/// How every projector writes to the shelf.
///
/// On hand has no floor, and "not counted yet" is not 0: only a count, a delivery or a batch starts a figure.
/// A unit without a row is not tracked, and moving it changes nothing.
namespace tessaron::projection {

/// Moves a figure that may not exist. Answers whether the unit has a row.
Result<bool> move_on_hand(db::Connection& db, const Event& event, std::string_view unit_id, i64 delta_milli);

/// Writes a row of a unit's history, at the time of the event.
Result<> record_movement(db::Connection& db, const Event& event, const StockMovementView& movement);

/// Does both, by the movement's delta.
Result<> book_movement(db::Connection& db, const Event& event, const StockMovementView& movement);

/// What a delivery or a batch says about the unit's cost.
struct ArrivalCost {
  std::optional<i128> unit_cost_milli;  ///< None leaves the unit's cost alone.
  std::optional<std::string> policy;  ///< "average" weighs it against what is on hand. Else the last counts.
  std::string_view source;
};

/// Books goods coming in, which start the figure of a unit that had none.
Result<> book_arrival(db::Connection& db, const Event& event, const StockMovementView& movement,
                      const ArrivalCost& cost);

Result<> set_unit_cost(db::Connection& db, std::string_view unit_id, i128 cost_milli,
                       std::string_view source);

/// Takes the unit's row out of the archive. Answers whether it was archived.
Result<bool> unarchive_stock_unit(db::Connection& db, const Event& event, std::string_view unit_id);

/// Gives the unit that an event or one of its lines names a row, or takes its row out of the archive.
Result<> track_stock_unit(db::Connection& db, const Event& event, const auto& named) {
  const bool tracked =
      TRY(db.insert_if_new(stored::stock_units, {.id = named.stock_unit_id,
                                                 .brand = named.naming.brand,
                                                 .catalog_item_id = named.naming.catalog_item_id,
                                                 .name = named.naming.name,
                                                 .unit = named.naming.unit,
                                                 .updated_at = event.created_at}));
  // A live row stays exactly as it was.
  if (!tracked && !TRY(unarchive_stock_unit(db, event, named.stock_unit_id))) return {};
  return refresh_reserved_stock(db, event, named.stock_unit_id);
}

}  // namespace tessaron::projection
