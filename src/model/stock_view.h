#pragma once

#include "model/stock_component.h"

/// The stock ledger as the screens read it. Quantities are thousandths of a unit's measure.
namespace tessaron {

struct StockUnitView {
  RECORD(StockUnitView, "One thing that the venue counts. What is not tracked has no row.");
  FIELD(std::string, id, "\"item:{brand}:{catalogItemId}\" or \"unit:{uuid}\".");
  FIELD(std::optional<std::string>, brand);
  FIELD(std::optional<std::string>, catalog_item_id);
  FIELD(std::optional<std::string>, name, "Screens prefer the catalog's name while the item exists.");
  FIELD(std::optional<std::string>, unit, "The unit of measure.");
  FIELD(std::optional<i64>, on_hand_milli, "Null until it is first counted or received, which is not 0.");
  FIELD(i64, reserved_milli, "What open orders hold.");
  FIELD(i64, in_kitchen_milli, "The part of `reservedMilli` that fired lines have taken off the shelf.");
  FIELD(std::optional<std::string>, counted_at);
  FIELD(std::optional<std::string>, next_expiry, "The earliest best-before of its deliveries and batches.");
  FIELD(std::optional<std::string>, updated_at);
  FIELD(std::optional<std::string>, location);
  FIELD(std::optional<std::string>, archived_at, "When tracking stopped.");
  FIELD(std::optional<i64>, pack_milli, "What one pack holds.");
  FIELD(std::optional<std::string>, pack_code, "The pack's own barcode.");
  FIELD(std::optional<i64>, reorder_milli);
  FIELD(std::optional<i64>, par_milli, "The level to order up to.");
  FIELD(std::optional<i64>, cost_milli, "Of one whole unit, in thousandths of a minor unit. Null is not 0.");
  FIELD(std::optional<std::string>, cost_source, "\"receive\", \"typed\" or \"made\".");
  FIELD(std::vector<StampedStockComponent>, components, lenient_column, "What one batch of it takes.");
  FIELD(std::optional<i64>, yield_milli, "What one batch makes.");
  FIELD(std::optional<std::string>, mode,
        "\"stocked\" is made ahead, \"expanded\" is resolved at each sale.");
};

struct StockMovementView {
  RECORD(StockMovementView, "One inventory act in a unit's history. Sales are not among them.");
  FIELD(std::string, id);
  FIELD(std::string, stock_unit_id);
  FIELD(std::string, kind,
        "receive, reverse, count, adjust, void, return, made, made_into, unmade or unmade_into.");
  FIELD(std::optional<i64>, delta_milli, "Null on a first count, which has nothing to differ from.");
  FIELD(std::optional<i64>, counted_milli);
  FIELD(std::optional<i64>, held_milli, "What the kitchen held during a count, and the count added back.");
  FIELD(std::optional<i64>, pack_milli);
  FIELD(std::optional<std::string>, make_id);
  FIELD(std::optional<std::string>, reason);
  FIELD(std::optional<std::string>, note);
  FIELD(std::optional<std::string>, reference, "A delivery's own, an order's number, or the unit made.");
  FIELD(std::optional<std::string>, lot);
  FIELD(std::optional<std::string>, expires_at);
  FIELD(std::optional<i64>, unit_cost_minor);
  FIELD(std::optional<std::string>, receive_id);
  FIELD(bool, reversed, "Its delivery or batch was taken back.");
  FIELD(std::string, staff_id);
  FIELD(std::string, created_at);
};

struct StockReservationView {
  RECORD(StockReservationView, "One order that holds some of a unit.");
  FIELD(std::string, order_id);
  FIELD(std::optional<i64>, order_number);
  FIELD(std::optional<i64>, order_number_suffix);
  FIELD(std::string, order_type);
  FIELD(std::string, channel);
  FIELD(std::optional<std::string>, table_id);
  FIELD(std::string, opened_at);
  FIELD(i64, held_milli);
};

struct StockSaleView {
  RECORD(StockSaleView, "What selling took of a unit on one business date, between two inventory acts.");
  FIELD(std::string, business_date);
  FIELD(i64, sold_milli);
  FIELD(i64, order_count);
  FIELD(std::string, first_at);
  FIELD(std::string, last_at, "Where the row sorts among the acts.");
};

}  // namespace tessaron
