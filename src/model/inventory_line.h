#pragma once

#include "json/record.h"

/// The lines of stock counts, deliveries and batches. A command names its unit by id or by catalog item.
namespace tessaron {

/// How a command names a stock unit: by its id, or by the catalog item that it tracks.
struct StockUnitRef {
  RECORD(StockUnitRef, sparse);
  FIELD(std::optional<std::string>, stock_unit_id);
  FIELD(std::optional<std::string>, brand);
  FIELD(std::optional<std::string>, catalog_item_id);
};

/// How a stock unit is known: a catalog item's, by its brand and item id, or else a unit of the venue's own
/// by its name. `unit` is its measure.
struct StockUnitNaming {
  RECORD(StockUnitNaming, sparse);
  FIELD(std::optional<std::string>, brand);
  FIELD(std::optional<std::string>, catalog_item_id);
  FIELD(std::optional<std::string>, name);
  FIELD(std::optional<std::string>, unit);
};

/// What a delivery says of the goods of one line, beyond the unit and the quantity.
struct DeliveredGoods {
  RECORD(DeliveredGoods, sparse);
  FIELD(std::optional<i64>, unit_cost_minor, cost);
  FIELD(std::optional<std::string>, lot);
  FIELD(std::optional<std::string>, expires_at);
  FIELD(std::vector<std::string>, serials, defaulted, omit_empty);
  FIELD(std::optional<i64>, pack_milli);
  FIELD(std::optional<i64>, pack_cost_minor, cost);
};

struct InventoryCountLine {
  RECORD(InventoryCountLine, strict, sparse);
  FIELD(StockUnitRef, unit, flatten);
  FIELD(i64, qty_milli, "What was found on the shelf.");
};

struct InventoryCountedLine {
  RECORD(InventoryCountedLine, sparse);
  FIELD(std::string, movement_id);
  FIELD(std::string, stock_unit_id);
  FIELD(StockUnitNaming, naming, flatten);
  FIELD(i64, qty_milli);
  FIELD(std::optional<i64>, previous_milli, "Absent on a first count.");
  FIELD(std::optional<i64>, held_milli, "What the kitchen held for open orders during the count.");
};

struct InventoryReceiveLine {
  RECORD(
      InventoryReceiveLine, strict, sparse,
      "One line of a delivery. It names its unit directly or as a catalog item, which is then tracked on the "
      "spot.");
  FIELD(StockUnitRef, unit, flatten);
  FIELD(i64, qty_milli, "Thousandths of the unit: 2500 is 2.5 kg.");
  FIELD(DeliveredGoods, goods, flatten);
};
WIRE_DOCS(InventoryReceiveLine, {"stockUnitId", "The stock unit, named by its id."},
          {"brand", "With `catalogItemId`: the brand of the catalog item that names the unit."},
          {"catalogItemId", "With `brand`: the catalog item that names the unit."},
          {"unitCostMinor", "What one unit cost, gross, in minor units."},
          {"lot", "The lot or batch code off the box."},
          {"expiresAt", "The lot's best-before or expiry, an ISO date."},
          {"serials", "Per-piece serial numbers, when the venue records them. Kept in the log only."},
          {"packMilli", "The pack size it came in; `qtyMilli` is then a whole number of packs."},
          {"packCostMinor",
           "What one pack cost on the invoice; `unitCostMinor` is then its share, rounded half up."});

struct InventoryReceivedLine {
  RECORD(InventoryReceivedLine, sparse);
  FIELD(std::string, movement_id);
  FIELD(std::string, stock_unit_id);
  FIELD(StockUnitNaming, naming, flatten);
  FIELD(i64, qty_milli);
  FIELD(DeliveredGoods, goods, flatten);
};

struct InventoryReceiveReversedLine {
  RECORD(InventoryReceiveReversedLine);
  FIELD(std::string, movement_id);
  FIELD(std::string, reversed_movement_id);
  FIELD(std::string, stock_unit_id);
  FIELD(i64, qty_milli);
};

struct InventoryMadeLine {
  RECORD(InventoryMadeLine, "One movement of a batch's ingredient, or of goods that came back.");
  FIELD(std::string, movement_id);
  FIELD(std::string, stock_unit_id);
  FIELD(i64, qty_milli);
};

}  // namespace tessaron
