/*
 * Keeps a unit's figure and cost in stock_units, and its history in stock_movements. An arrival
 * settles the cost, starts a missing figure at 0 and then goes on as an ordinary movement, which
 * moves the figure and records a row. Updates go by unit id, so moving a unit without a row
 * changes no figure, though book_movement still records it.
 */
#include "projection/stock_ledger.h"

#include "model/stock_figures.h"
#include "model/stock_settings.h"
#include "projection/stored/stock.h"

namespace tessaron::projection {
namespace {

/// What a unit's shelf holds, and at what cost each.
struct Shelf {
  RECORD(Shelf);
  FIELD(i64, on_hand_milli, computed("COALESCE(on_hand_milli, 0)"));
  FIELD(std::optional<i64>, cost_milli);
};

Result<i128> cost_after_arrival(db::Connection& db, std::string_view unit_id, i64 qty_milli,
                                const ArrivalCost& arrival) {
  const auto [on_hand_milli, cost_milli] =
      TRY(db.select_one<Shelf>("FROM stock_units WHERE id = ?1", unit_id));
  const i128 incoming_milli = clamp_to_stock_range(*arrival.unit_cost_milli);
  // With 2000 on hand at 300000 and 1000 arriving at 600000, the average is 400000. Without an
  // earlier cost or a positive figure there is nothing to weigh against, so the new cost stands.
  // The checks also keep the divisor above 0.
  if (arrival.policy != json::wire_name(CostingPolicy::Average) || !cost_milli || on_hand_milli <= 0 ||
      qty_milli <= 0)
    return incoming_milli;
  return divide_half_up(i128{*cost_milli} * on_hand_milli + incoming_milli * qty_milli,
                        i128{on_hand_milli} + qty_milli);
}

}  // namespace

Result<bool> move_on_hand(db::Connection& db, const Event& event, std::string_view unit_id, i64 delta_milli) {
  // NULL stays NULL throughout. The bounds are for sales, which no handler refuses on account of stock.
  const auto changed = TRY(db.run_counting(
      "UPDATE stock_units SET on_hand_milli = MAX(-?4, MIN(?4, on_hand_milli + ?2)), updated_at = ?3 WHERE id = ?1",
      unit_id, delta_milli, event.created_at, max_stock_figure));
  return changed > 0;
}

Result<> record_movement(db::Connection& db, const Event& event, const StockMovementView& movement) {
  auto row = movement;
  row.created_at = event.created_at;
  TRY(db.insert_if_new(stored::stock_movements, row));
  return {};
}

Result<> book_movement(db::Connection& db, const Event& event, const StockMovementView& movement) {
  // The delta must be set here, unlike in record_movement, which also takes a first count that has
  // none.
  TRY(move_on_hand(db, event, movement.stock_unit_id, *movement.delta_milli));
  return record_movement(db, event, movement);
}

Result<> book_arrival(db::Connection& db, const Event& event, const StockMovementView& movement,
                      const ArrivalCost& cost) {
  const auto& unit_id = movement.stock_unit_id;
  if (cost.unit_cost_milli) {
    // Must run before the figure moves, or the arriving goods would be weighed against themselves.
    const auto cost_milli = TRY(cost_after_arrival(db, unit_id, *movement.delta_milli, cost));
    TRY(set_unit_cost(db, unit_id, cost_milli, cost.source));
  }
  // Adding to NULL gives NULL, so without this start the arriving goods would not show on hand.
  TRY(db.run("UPDATE stock_units SET on_hand_milli = 0 WHERE id = ?1 AND on_hand_milli IS NULL", unit_id));
  return book_movement(db, event, movement);
}

Result<bool> unarchive_stock_unit(db::Connection& db, const Event& event, std::string_view unit_id) {
  // The condition on archived_at makes the number of changed rows tell an archived unit from a
  // live one, which track_stock_unit relies on.
  const auto changed = TRY(db.run_counting(
      "UPDATE stock_units SET archived_at = NULL, updated_at = ?2 WHERE id = ?1 AND archived_at IS NOT NULL",
      unit_id, event.created_at));
  return changed > 0;
}

Result<> set_unit_cost(db::Connection& db, std::string_view unit_id, i128 cost_milli,
                       std::string_view source) {
  return db.run("UPDATE stock_units SET cost_milli = ?2, cost_source = ?3 WHERE id = ?1", unit_id,
                clamp_to_stock_range(cost_milli), source);
}

}  // namespace tessaron::projection
