#pragma once

#include "json/record.h"

/// The lines of stock counts, deliveries and batches. A command names its unit by id or by catalog item.
namespace tessaron {

struct InventoryCountLine {
  RECORD(InventoryCountLine, strict, sparse);
  FIELD(std::optional<std::string>, stock_unit_id);
  FIELD(std::optional<std::string>, brand);
  FIELD(std::optional<std::string>, catalog_item_id);
  FIELD(i64, qty_milli, "What was found on the shelf.");
};

struct InventoryCountedLine {
  RECORD(InventoryCountedLine, sparse);
  FIELD(std::string, movement_id);
  FIELD(std::string, stock_unit_id);
  FIELD(std::optional<std::string>, brand);
  FIELD(std::optional<std::string>, catalog_item_id);
  FIELD(std::optional<std::string>, name);
  FIELD(std::optional<std::string>, unit);
  FIELD(i64, qty_milli);
  FIELD(std::optional<i64>, previous_milli, "Absent on a first count.");
  FIELD(std::optional<i64>, held_milli, "What the kitchen held for open orders during the count.");
};

struct InventoryReceiveLine {
  RECORD(InventoryReceiveLine, strict, sparse, "One line of a delivery of stock.");
  FIELD(std::optional<std::string>, stock_unit_id);
  FIELD(std::optional<std::string>, brand);
  FIELD(std::optional<std::string>, catalog_item_id);
  FIELD(i64, qty_milli);
  FIELD(std::optional<i64>, unit_cost_minor);
  FIELD(std::optional<std::string>, lot, "The batch code on the box.");
  FIELD(std::optional<std::string>, expires_at);
  FIELD(std::vector<std::string>, serials, defaulted, omit_empty);
  FIELD(std::optional<i64>, pack_milli, "The size of the packs it came in.");
  FIELD(std::optional<i64>, pack_cost_minor);
};

struct InventoryReceivedLine {
  RECORD(InventoryReceivedLine, sparse);
  FIELD(std::string, movement_id);
  FIELD(std::string, stock_unit_id);
  FIELD(std::optional<std::string>, brand);
  FIELD(std::optional<std::string>, catalog_item_id);
  FIELD(std::optional<std::string>, name);
  FIELD(std::optional<std::string>, unit);
  FIELD(i64, qty_milli);
  FIELD(std::optional<i64>, unit_cost_minor);
  FIELD(std::optional<std::string>, lot);
  FIELD(std::optional<std::string>, expires_at);
  FIELD(std::vector<std::string>, serials, defaulted, omit_empty);
  FIELD(std::optional<i64>, pack_milli);
  FIELD(std::optional<i64>, pack_cost_minor);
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
