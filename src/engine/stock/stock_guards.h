#pragma once

#include "engine/core/handler.h"
#include "queries/stock_unit.h"

/// The checks that the inventory handlers share.
namespace tessaron::engine {

/// Refuses unless the venue has the inventory module on.
Result<> require_inventory_enabled(db::Connection& db);

/// Refuses unless the actor may change stock and the venue has the module on.
Result<> require_inventory_writer(const Context& context);

Result<> require_recipes_enabled(db::Connection& db);

/// Refuses one that has no row or is archived.
Result<queries::StockUnit> require_tracked_unit(db::Connection& db, std::string_view unit_id);

Result<> refuse_expanded_unit(const queries::StockUnit& unit);

/// A pack's barcode as scanners read it: without any white space, inside it too.
std::string normalise_pack_code(std::string_view code);

struct LineUnit {
  std::string id;
  std::optional<std::string> name;  ///< The catalog's, for a unit that the line itself starts to track.
};

/// The unit that a line of a delivery or a stocktake names: by its id, or else as a catalog item, which need
/// not be tracked yet.
Result<LineUnit> resolve_line_unit(db::Connection& db, const std::optional<std::string>& unit_id,
                                   const std::optional<std::string>& brand,
                                   const std::optional<std::string>& catalog_item_id);

/// The policy as a delivery's or a batch's event names it: none unless the setting holds one of its words.
Result<std::optional<std::string>> costing_policy(db::Connection& db);

/// A movement that a reversal would undo.
struct BookedMovement {
  RECORD(BookedMovement);
  FIELD(std::string, id);
  FIELD(std::string, stock_unit_id);
  FIELD(i64, delta_milli, computed("COALESCE(m.delta_milli, 0)"));
  FIELD(std::optional<std::string>, reference);
  FIELD(bool, reversed);
  FIELD(bool, counted_since, computed(R"sql(EXISTS (
      SELECT 1 FROM stock_movements later
       WHERE later.stock_unit_id = m.stock_unit_id AND later.kind = 'count'
         AND (later.created_at, later.id) > (m.created_at, m.id)))sql"));
};

/// The movements `m` that meet an SQL condition, whose ?1 is `act_id`, in the order they were booked in.
Result<std::vector<BookedMovement>> booked_movements(db::Connection& db, std::string_view condition,
                                                     std::string_view act_id);

/// An act is reversed once, and not after a count has replaced the figure that it moved. `act` is "delivery"
/// or "batch".
Result<> require_reversible(const std::vector<BookedMovement>& movements, std::string_view act);

Result<i64> require_quantity_in_range(i128 qty_milli);
Result<i64> require_cost_in_range(i128 cost_milli);

/// Follows what one command does to the shelf, to refuse a figure that could not be read back exactly.
class ShelfForecast {
 public:
  explicit ShelfForecast(db::Connection& db) : db_(db) {}

  Result<> move(const std::string& unit_id, i128 delta_milli);

 private:
  db::Connection& db_;
  projection::StockAmounts moved_milli_;
};

}  // namespace tessaron::engine
