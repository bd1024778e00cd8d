// The two ways of putting a figure right: counting the shelf, and stating what changed.
#include "base/ids.h"
#include "db/fill.h"
#include "engine/stock/stock_guards.h"
#include "model/stock_act.h"

namespace tessaron::engine {
namespace {

// Turns one line of a stocktake into the form its event carries. The counted figure is kept as
// typed, with the held stock beside it and not added in.
Result<InventoryCountedLine> counted_line(db::Connection& db, const InventoryCountLine& line,
                                          const projection::StockAmounts& held) {
  // Zero is a valid count and stands for an empty shelf.
  if (line.qty_milli < 0) return invariant("a count cannot be negative");
  const auto unit =
      TRY(resolve_line_unit(db, line.unit.stock_unit_id, line.unit.brand, line.unit.catalog_item_id));
  // Kept for the record only: the ledger works out the change from its own figure, so a read that fails
  // costs the count nothing.
  const auto before = queries::stock_unit(db, unit.id);
  const auto previous_milli = before ? before->on_hand_milli : std::nullopt;
  // A negative held amount is treated as none. Held stock goes on top of the count to give the
  // figure on hand: 4000 counted with 1500 held makes 5500, and it is this sum that has to be in
  // range.
  const auto held_milli = std::max<i64>(projection::amount_of(held, unit.id), 0);
  const auto on_hand_milli = TRY(require_quantity_in_range(i128{line.qty_milli} + held_milli));
  // The history shows the change as well as the figure.
  if (previous_milli) TRY(require_quantity_in_range(i128{on_hand_milli} - *previous_milli));
  // The name comes from the resolved unit, while brand and item id are repeated from the request.
  // A held amount of 0 is left out of the event.
  return InventoryCountedLine{
      .movement_id = new_id(),
      .stock_unit_id = unit.id,
      .naming = {.brand = line.unit.brand, .catalog_item_id = line.unit.catalog_item_id, .name = unit.name},
      .qty_milli = line.qty_milli,
      .previous_milli = previous_milli,
      .held_milli = held_milli > 0 ? std::optional(held_milli) : std::nullopt};
}

// Held stock is read once, before the loop, so the lines of a stocktake are measured against the
// same figures. One refused line refuses the whole count.
Result<Drafts> count_stock(const Context& context, const Command& command) {
  TRY(require_inventory_writer(context));
  const auto payload = TRY(decode<InventoryCountPayload>(command));
  if (payload.lines.empty()) return invariant("a stocktake needs at least one line");
  const auto held = TRY(projection::held_stock_by_unit(context.db));

  InventoryCountedPayload count{.counted_by_staff_id = command.staff_id};
  for (const auto& line : payload.lines) count.lines.push_back(TRY(counted_line(context.db, line, held)));
  count.count_id = new_id();
  return drafts(no_order, count);
}

// Moves the figure by a difference, where a count replaces it. That is why a unit with no figure
// yet is turned away: there is nothing to add the difference to.
Result<Drafts> adjust_stock(const Context& context, const Command& command) {
  TRY(require_inventory_writer(context));
  const auto payload = TRY(decode<InventoryAdjustPayload>(command));
  if (payload.delta_milli == 0) return invariant("an adjustment must move something");
  const auto unit = TRY(queries::stock_unit(context.db, payload.stock_unit_id));
  TRY(refuse_expanded_unit(unit));
  if (!unit.live) return invariant("not tracked");
  if (!unit.on_hand_milli) {
    return invariant("this unit has not been counted yet — count it or receive it before correcting it");
  }
  // The forecast is wanted for its refusal alone; the event carries the change and not the
  // resulting figure.
  TRY(ShelfForecast(context.db).move(payload.stock_unit_id, payload.delta_milli));

  auto adjusted = db::fill<InventoryAdjustedPayload>(payload);
  adjusted.adjustment_id = new_id();
  adjusted.adjusted_by_staff_id = command.staff_id;
  return drafts(no_order, adjusted);
}

}  // namespace

Routes stock_count_routes() {
  return {route<InventoryCountPayload>(count_stock), route<InventoryAdjustPayload>(adjust_stock)};
}

}  // namespace tessaron::engine
