/*
 * Pairs each request from the back room with the event that records it: receive, count, adjust and
 * make, and the two that take a delivery or a batch back. A request states what is wanted, and its
 * event adds the staff member who did it and an id. The id in receive_id or make_id ties an
 * undoing to its act: the first event introduces it, the request to undo names it and the reversal
 * repeats it. Counts and adjustments have no such pair, so a wrong one is put right by another
 * act.
 */
#pragma once

#include "model/inventory_line.h"
#include "model/sale.h"

/// The acts of the back room: deliveries, stocktakes, adjustments and batches.
namespace tessaron {

// There is no id here yet. The receive_id first appears in InventoryReceivedPayload, and a later
// request to take the delivery back has to quote that one.
struct InventoryReceivePayload {
  static constexpr std::string_view type = "inventory.receive";
  RECORD(InventoryReceivePayload, strict, sparse);
  FIELD(std::vector<InventoryReceiveLine>, lines);
  FIELD(std::optional<std::string>, reference, "The number of the delivery note or invoice.");
};

struct InventoryReceivedPayload {
  static constexpr std::string_view type = "inventory.received";
  RECORD(InventoryReceivedPayload, sparse);
  FIELD(std::string, receive_id);
  FIELD(std::vector<InventoryReceivedLine>, lines);
  FIELD(std::optional<std::string>, reference);
  FIELD(std::string, received_by_staff_id);
  // Text, not a CostingPolicy: an event keeps the word that it was stored with.
  FIELD(std::optional<std::string>, costing_policy, "\"average\" or \"last\", as it was set at the time.");
};

// Names a delivery and no lines, so it asks for the whole delivery to be taken back and cannot
// pick out a part.
struct InventoryUnreceivePayload {
  static constexpr std::string_view type = "inventory.unreceive";
  RECORD(InventoryUnreceivePayload, strict, sparse);
  FIELD(std::string, receive_id);
  FIELD(std::optional<std::string>, note);
};

// The request gives just the id and a note. The lines and the reference have to come from the
// delivery itself.
struct InventoryReceiveReversedPayload {
  static constexpr std::string_view type = "inventory.receive_reversed";
  RECORD(InventoryReceiveReversedPayload, sparse);
  FIELD(std::string, receive_id);
  FIELD(std::vector<InventoryReceiveReversedLine>, lines);
  FIELD(std::optional<std::string>, reference);
  FIELD(std::optional<std::string>, note);
  FIELD(std::string, reversed_by_staff_id);
};

struct InventoryCountPayload {
  static constexpr std::string_view type = "inventory.count";
  RECORD(InventoryCountPayload, strict);
  FIELD(std::vector<InventoryCountLine>, lines);
};

struct InventoryCountedPayload {
  static constexpr std::string_view type = "inventory.counted";
  RECORD(InventoryCountedPayload);
  FIELD(std::string, count_id);
  FIELD(std::vector<InventoryCountedLine>, lines);
  FIELD(std::string, counted_by_staff_id);
};

// States a change, not a new level: a delta_milli of -2500 takes 2.5 units of the measure away. To
// set the shelf to a known figure, use a count.
struct InventoryAdjustPayload {
  static constexpr std::string_view type = "inventory.adjust";
  RECORD(InventoryAdjustPayload, strict, sparse);
  FIELD(std::string, stock_unit_id);
  FIELD(i64, delta_milli, "Negative takes stock away.");
  FIELD(AdjustReason, reason);
  FIELD(std::optional<std::string>, note);
};

struct InventoryAdjustedPayload {
  static constexpr std::string_view type = "inventory.adjusted";
  RECORD(InventoryAdjustedPayload, sparse);
  FIELD(std::string, adjustment_id);
  FIELD(std::string, stock_unit_id);
  FIELD(i64, delta_milli);
  FIELD(AdjustReason, reason);
  FIELD(std::optional<std::string>, note);
  FIELD(std::string, adjusted_by_staff_id);
};

struct InventoryMakePayload {
  static constexpr std::string_view type = "inventory.make";
  // The two ways of asking can mean the same. For a unit whose batch makes 4000 thousandths, 3
  // batches and a made_milli of 12000 both stand for 12 units.
  RECORD(InventoryMakePayload, strict, sparse, "Gives either whole batches or an amount.");
  FIELD(std::string, stock_unit_id);
  FIELD(std::optional<i64>, batches);
  FIELD(std::optional<i64>, made_milli);
  FIELD(std::optional<std::string>, lot);
  FIELD(std::optional<std::string>, expires_at);
  FIELD(std::optional<std::string>, note);
};

struct InventoryMadePayload {
  static constexpr std::string_view type = "inventory.made";
  RECORD(InventoryMadePayload, sparse);
  FIELD(std::string, make_id);
  FIELD(std::string, stock_unit_id);
  // The amount is kept in thousandths however the request put it. The number of batches is not
  // recorded, and dividing by the unit's present yield could mislead once the recipe has changed.
  FIELD(i64, made_milli);
  FIELD(std::string, made_movement_id);
  FIELD(std::vector<InventoryMadeLine>, lines, "The ingredients that went into it.");
  FIELD(std::optional<std::string>, lot);
  FIELD(std::optional<std::string>, expires_at);
  FIELD(std::optional<std::string>, note);
  // A missing cost must stay apart from 0, which would say that the batch cost nothing.
  FIELD(std::optional<i64>, unit_cost_milli, cost, "Absent when an ingredient had no cost.");
  // Text, not a CostingPolicy: an event keeps the word that it was stored with.
  FIELD(std::optional<std::string>, costing_policy);
  FIELD(std::string, made_by_staff_id);
};

struct InventoryUnmakePayload {
  static constexpr std::string_view type = "inventory.unmake";
  RECORD(InventoryUnmakePayload, strict, sparse);
  FIELD(std::string, make_id);
  FIELD(std::optional<std::string>, note);
};

// Repeats the unit, the amount and the ingredients of the batch, so that the reversal can be read
// without the event it undoes. The movement named here is the reversal's own, not the
// made_movement_id of the batch.
struct InventoryMakeReversedPayload {
  static constexpr std::string_view type = "inventory.make_reversed";
  RECORD(InventoryMakeReversedPayload, sparse);
  FIELD(std::string, make_id);
  FIELD(std::string, stock_unit_id);
  FIELD(i64, made_milli);
  FIELD(std::string, reversal_movement_id);
  FIELD(std::vector<InventoryMadeLine>, lines, "The ingredients that come back.");
  FIELD(std::optional<std::string>, note);
  FIELD(std::string, reversed_by_staff_id);
};

}  // namespace tessaron
