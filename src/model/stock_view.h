/*
 * Gives the screens four views of stock: the unit as it stands, the acts in its history, the open
 * orders that hold some of it and what selling took. A unit's reserved figure is the sum of its
 * reservation rows. Its history comes from two sources, since sales are not movements: they arrive
 * as totals per business date and are sorted in among the acts by time. Costs appear in two
 * scales, thousandths of a minor unit on the unit and whole minor units on a movement.
 */
#pragma once

#include "model/sale.h"
#include "model/stock_component.h"

/// The stock ledger as the screens read it. Quantities are thousandths of a unit's measure.
namespace tessaron {

/// Where a unit's cost came from: a delivery, a person who typed it, or the batches that made it.
enum class StockCostSource { Receive, Typed, Made };
WIRE_NAMES(StockCostSource, "receive", "typed", "made");

/// How a made unit is kept: made ahead in batches, or resolved into its ingredients at each sale.
enum class StockMode { Stocked, Expanded };
WIRE_NAMES(StockMode, "stocked", "expanded");

// The subquery of next_expiry refers to the outer table as stock_units, so a query that reads this
// view must not give that table an alias. It yields null when no delivery or batch qualifies. MIN
// finds the earliest date because text in the form YYYY-MM-DD sorts by time.
struct StockUnitView {
  RECORD(StockUnitView,
         "One tracked stock unit, as the Inventory page lists it. What is not tracked has no row.");
  FIELD(std::string, id,
        "\"item:{brand}:{catalogItemId}\" for a catalog unit, \"unit:{uuid}\" for a custom one.");
  FIELD(std::optional<std::string>, brand,
        "The brand of the catalog item a catalog unit tracks; null on a custom unit.");
  FIELD(std::optional<std::string>, catalog_item_id,
        "The catalog item a catalog unit tracks; null on a custom unit.");
  FIELD(
      std::optional<std::string>, name,
      "The stored display name; a custom unit always has one. Screens prefer the catalog's name while the item "
      "exists.");
  FIELD(
      std::optional<std::string>, unit,
      "The measure it is counted in, by its canonical name (kg, pc …). Every thousandths figure of the unit is "
      "of this measure.");
  // While this is null there is no available figure either. Taking null for 0 would show a unit
  // that nobody has counted as sold out or oversold.
  FIELD(std::optional<i64>, on_hand_milli,
        "What is on the shelf. Null until it is first counted or received: \"not counted yet\", never 0.");
  FIELD(i64, reserved_milli, "What open orders hold. Available is on hand less this.");
  // Already inside reserved_milli, so do not subtract it a second time. With 10000 on hand and
  // 3000 reserved, of which 1000 is in the kitchen, 7000 is available, though 9000 is what lies on
  // the shelf.
  FIELD(i64, in_kitchen_milli, no_column,
        "The part of `reservedMilli` that fired lines have taken off the shelf before their orders close. A "
        "count adds it back.");
  FIELD(std::optional<std::string>, counted_at, "When it was last counted; null before its first count.");
  // Its condition is that of the index idx_stock_movements_expiry, through which it is read.
  FIELD(std::optional<std::string>, next_expiry, computed(R"sql((
            SELECT MIN(expires_at) FROM stock_movements
             WHERE stock_unit_id = stock_units.id AND kind IN ('receive', 'made') AND NOT reversed))sql"),
        "The earliest best-before (YYYY-MM-DD) of its deliveries and batches that carried one and were not "
        "reversed. A reminder, not a balance per lot.");
  FIELD(std::optional<std::string>, updated_at, "When its row last changed.");
  FIELD(std::optional<std::string>, location,
        "Where it is kept, one free-text label. Shown only while `inventory.locations` is on.");
  FIELD(
      std::optional<std::string>, archived_at,
      "When tracking stopped; null while live. The row stays, so that it can be tracked again with its history.");
  // Used to turn packs into the unit's measure: 12000 for a pack of 12 pieces.
  FIELD(std::optional<i64>, pack_milli, "What one pack holds; null when it is not bought in packs.");
  FIELD(std::optional<std::string>, pack_code, "The pack's own barcode, when it was given one.");
  FIELD(std::optional<i64>, reorder_milli,
        "Reorder when the shelf falls to this; null when not set. For display only.");
  FIELD(std::optional<i64>, par_milli, "The level to order up to; null when not set. For display only.");
  // The finer scale keeps what whole minor units would lose. A pack of 6 for 1000 minor units
  // costs 166667 per piece here, which a screen shows as 167. Multiply by a quantity before
  // rounding, or the error grows with the quantity.
  FIELD(
      std::optional<i64>, cost_milli,
      "Of one whole unit, in thousandths of a minor unit; screens round it half up. Null when nothing costed "
      "was received or typed: no cost, never 0.");
  FIELD(std::optional<StockCostSource>, cost_source,
        "\"receive\", \"typed\" or \"made\"; null when there is no cost.");
  FIELD(std::vector<StampedStockComponent>, components, lenient_column,
        "A made unit's recipe: what one batch takes. Empty on a unit that is bought.");
  // Goes together with components and mode: a bought unit has an empty list and two nulls. The
  // components are for one batch of this size, so what one whole unit takes is a component's
  // amount times 1000 over this yield.
  FIELD(std::optional<i64>, yield_milli, "What one batch makes; null on a bought unit.");
  FIELD(std::optional<StockMode>, mode,
        "\"stocked\" is made ahead, \"expanded\" is resolved at each sale; null on a bought unit.");
};

/// What an inventory act did to a unit. A batch moves its unit as made or unmade and its ingredients as made
/// into it or unmade out of it.
enum class StockMoveKind {
  Receive,
  Reverse,
  Count,
  Adjust,
  Void,
  Return,
  // Baking bread from flour gives the bread a Made row and the flour a MadeInto row. Taking the
  // batch back adds Unmade and UnmadeInto rows in the same way.
  Made,
  MadeInto,
  Unmade,
  UnmadeInto
};
// The names are matched to the enumerators by position, so a new kind needs its name at the same
// place in both lists. A swap would still compile and would give rows the wrong kind.
WIRE_NAMES(StockMoveKind, "receive", "reverse", "count", "adjust", "void", "return", "made", "made_into",
           "unmade", "unmade_into");

struct StockMovementView {
  RECORD(StockMovementView, "One inventory act in a unit's history. Sales are not among them.");
  FIELD(std::string, id, "The movement's id.");
  FIELD(std::string, stock_unit_id, "The unit that the act touched.");
  FIELD(StockMoveKind, kind,
        "receive, reverse, count, adjust, void, return, made, made_into, unmade or unmade_into.");
  // A null must not be drawn as 0, which would say that the act changed nothing.
  FIELD(std::optional<i64>, delta_milli,
        "The signed change to on hand. Null on a first count, which has nothing to differ from.");
  FIELD(std::optional<i64>, counted_milli, "Counts only: the figure that the stocktake set.");
  // A count of 9000 with 1000 held puts on hand at 10000. If it stood at 9500 before, delta_milli
  // is 500, although the counted figure is lower than the old one. The held goods are added
  // because their orders are still open.
  FIELD(std::optional<i64>, held_milli,
        "Counts only: what fired dishes on open orders held. The shelf was set to counted plus held.");
  FIELD(std::optional<i64>, pack_milli, "Receives only: the pack size that the line came in.");
  // Shared by the row of the unit made and those of its ingredients, so it gathers a batch that is
  // spread over the histories of several units.
  FIELD(std::optional<std::string>, make_id, "The batch, on the rows of a batch and of its reversal.");
  FIELD(std::optional<std::string>, reason, "An adjustment's reason as written; \"waste\" on a void.");
  FIELD(std::optional<std::string>, note, "The act's note; on a void, the void's reason.");
  FIELD(std::optional<std::string>, reference,
        "A delivery's own; on a void the order's number (#12, #12-2); on an ingredient's row the unit made.");
  FIELD(std::optional<std::string>, lot, "Receives and batches: the lot or batch code.");
  FIELD(std::optional<std::string>, expires_at, "Receives and batches: the lot's best-before, an ISO date.");
  // In whole minor units, unlike the unit's cost_milli, so the two differ by a factor of 1000
  // before they can be compared.
  FIELD(std::optional<i64>, unit_cost_minor, cost,
        "Receives and batches: what one unit cost, in minor units.");
  FIELD(std::optional<std::string>, receive_id,
        "Receives and their reversals: the delivery, as `inventory.unreceive` names it.");
  // The row is marked and not removed, and the reversal is a movement of its own. Since
  // next_expiry passes over marked rows, a delivery that was taken back no longer sets a
  // best-before.
  FIELD(bool, reversed, "Its delivery or batch was taken back; the history draws it struck through.");
  FIELD(std::string, staff_id, "Who did it.");
  FIELD(std::string, created_at, "When.");
};

/// Read from an order `o` and its `external_orders` row `eo`.
struct StockReservationView {
  // The columns are written with the aliases o and eo, so a query for this view has to use exactly
  // these. An order without a row in external_orders still belongs in the list, with a null
  // display_code.
  RECORD(StockReservationView,
         "One open order that holds some of a unit. The rows add up to `reservedMilli`.");
  FIELD(std::string, order_id, column("o.id"), "The order.");
  FIELD(std::optional<i64>, order_number, column("o.order_number"), "Its number, as `OrderView` carries it.");
  FIELD(std::optional<i64>, order_number_suffix, column("o.order_number_suffix"),
        "Its number's suffix, as `OrderView` carries it.");
  FIELD(std::optional<std::string>, display_code, column("eo.display_code"),
        "A delivery platform's code for the order, which has no number of ours.");
  FIELD(OrderKind, order_type, column("o.order_type"), "Its type, as `OrderView` carries it.");
  FIELD(Channel, channel, column("o.channel"), "Its channel, as `OrderView` carries it.");
  FIELD(std::optional<std::string>, table_id, column("o.table_id"), "Its table; null when it has none.");
  FIELD(std::string, opened_at, column("o.opened_at"), "When it was opened.");
  // Not read from a column of the order, so it has to be filled in separately. Left out, the rows
  // would no longer add up to the unit's reserved figure.
  FIELD(i64, held_milli, no_column, "What its live lines hold of the unit.");
};

// One business date can have several rows. If a count falls between lunch and dinner, the sales
// before it and those after it are separate rows, so a day's total is their sum.
struct StockSaleView {
  RECORD(StockSaleView, "What selling took of a unit on one business date, between two inventory acts.");
  FIELD(std::string, business_date, "The business date of its orders, YYYY-MM-DD.");
  FIELD(i64, sold_milli, "What left with orders in this stretch.");
  FIELD(i64, order_count, "How many orders that was.");
  FIELD(std::string, first_at, "The first settle in the stretch, UTC.");
  // The whole row stands at this one moment, so the history shows its sales after an act that came
  // before the first of them and ahead of the act that ends the stretch.
  FIELD(std::string, last_at, "The last settle in the stretch, UTC: where the row sorts among the acts.");
};

}  // namespace tessaron
