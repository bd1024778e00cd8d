/*
 * Defines what a client may ask of an order and what is then recorded of it. Commands carry ids,
 * reasons and an approval; the events add what was settled in handling them, such as numbers,
 * amounts, costs and the staff who acted. A command names its order in its payload, except the one
 * that opens an order, which has none to name yet. The `type` string of a payload is its name on
 * the wire, and the event names say what has happened.
 */
#pragma once

#include "model/envelope.h"
#include "model/order_stamp.h"
#include "model/sale.h"

/// An order from its opening to its end: the commands, and the events that record them. An event names its
/// order in the envelope, not in the payload.
namespace tessaron {

/// Where an order sits and for whom: its table, or else its tab's name, its guests and the staff's note.
struct OrderSeating {
  // Opening, updating and both of their events flatten this record into themselves, so `tableId`
  // lies beside `orderType` and not inside a `seating` object. A field added here therefore turns
  // up in all four payloads and must not share a name with a field of theirs.
  RECORD(OrderSeating);
  FIELD(std::optional<std::string>, table_id);
  FIELD(std::optional<std::string>, tab_name);
  FIELD(std::optional<i64>, guest_count);
  FIELD(std::optional<std::string>, note);
};

// Commands

struct OrderOpenPayload {
  static constexpr std::string_view type = "order.open";
  RECORD(OrderOpenPayload, strict, sparse);
  FIELD(OrderKind, order_type);
  FIELD(Channel, channel, "Selects the automatic charges and the price list.");
  FIELD(std::string, brand);
  FIELD(OrderSeating, seating, flatten);
  FIELD(std::optional<std::string>, reservation_id, "The booking that the guests arrive for.");
};
// The field is named by its wire key because it comes from the flattened seating. Documenting it
// here, and not in `OrderSeating`, lets each payload explain the same field in its own way.
WIRE_DOCS(OrderOpenPayload, {"tabName", "Names an order that has no table."});

struct OrderUpdatePayload {
  static constexpr std::string_view type = "order.update";
  // A patch that holds only `guestCount` 4 changes the number of guests and leaves the table, the
  // tab name, the note and the brand alone.
  RECORD(OrderUpdatePayload, strict, sparse, "A patch: what is absent stays as it is.");
  FIELD(std::string, order_id);
  FIELD(OrderSeating, seating, flatten);
  FIELD(std::optional<std::string>, brand);
};

struct OrderTransferPayload {
  static constexpr std::string_view type = "order.transfer";
  RECORD(OrderTransferPayload, strict, sparse);
  // One command may hand over several orders, but `OrderTransferredPayload` has a single previous
  // owner and its envelope names a single order. Three orders thus take three events.
  FIELD(std::vector<std::string>, order_ids);
  FIELD(std::string, to_staff_id);
  FIELD(std::optional<std::string>, reason);
};

struct OrderVerifyAgePayload {
  static constexpr std::string_view type = "order.verify_age";
  RECORD(OrderVerifyAgePayload);
  FIELD(std::string, order_id);
  // Kept as a number, so that a check that cleared 16 can be told from one that cleared 18.
  FIELD(i64, minimum_age);
  // Text: the till's own word for how it checked, which the handler only trims.
  FIELD(std::string, method, "The till sends id_document, clearly_of_age or known_guest.");
};

struct OrderRemoveChargePayload {
  static constexpr std::string_view type = "order.remove_charge";
  RECORD(OrderRemoveChargePayload, strict, sparse);
  FIELD(std::string, order_id);
  FIELD(std::string, charge_id);
  FIELD(std::string, reason);
  // Optional, because not every removal needs one: each stamped charge says so in
  // `removal_requires_approval`. The event keeps only the approver's staff id.
  FIELD(std::optional<Approval>, approval);
};

struct OrderRequestBillPayload {
  static constexpr std::string_view type = "order.request_bill";
  RECORD(OrderRequestBillPayload, strict);
  FIELD(std::string, order_id);
};

/// Which print of an order's receipt a printer made.
enum class ReceiptPrint { Original, Copy };
// The words pair with the enumerators by position, so a new one must go in at the same place in
// both lists.
WIRE_NAMES(ReceiptPrint, "original", "copy");

struct ReceiptRecordPrintPayload {
  static constexpr std::string_view type = "receipt.record_print";
  RECORD(ReceiptRecordPrintPayload);
  FIELD(std::string, order_id);
  // Text, not a ReceiptPrint: the handler refuses another word in the venue's own.
  FIELD(std::string, kind, "\"original\" or \"copy\".");
};

// The client sends no sum. The total is recorded in `OrderClosedPayload`, together with the
// receipt number and the costs of the lines.
struct OrderClosePayload {
  static constexpr std::string_view type = "order.close";
  RECORD(OrderClosePayload, strict);
  FIELD(std::string, order_id);
};

struct OrderVoidPayload {
  static constexpr std::string_view type = "order.void";
  RECORD(OrderVoidPayload, strict, sparse);
  FIELD(std::string, order_id);
  FIELD(std::string, reason);
  FIELD(std::optional<Approval>, approval);
  // Three answers are possible: made, not made, and not said. `OrderVoidedPayload` does not repeat
  // the answer.
  FIELD(std::optional<bool>, made, "The kitchen has already made what was fired, so it goes to waste.");
};

// No amount is sent: the event records what was still outstanding, and the client gives only the
// reason and any approval.
struct OrderWriteOffPayload {
  static constexpr std::string_view type = "order.write_off";
  RECORD(OrderWriteOffPayload, strict, sparse);
  FIELD(std::string, order_id);
  FIELD(std::string, reason);
  FIELD(std::optional<Approval>, approval);
};

struct OrderReopenPayload {
  static constexpr std::string_view type = "order.reopen";
  RECORD(OrderReopenPayload, strict, sparse);
  FIELD(std::string, order_id);
  FIELD(std::string, reason);
  FIELD(std::optional<Approval>, approval);
};

// Events

struct OrderOpenedPayload {
  // Beyond what the command asked for, this freezes what was settled at opening: the price list,
  // the numbers, the currency and the automatic charges. Later readers must take these from here
  // and not from the current settings, which may have changed since.
  static constexpr std::string_view type = "order.opened";
  RECORD(OrderOpenedPayload, sparse);
  FIELD(OrderKind, order_type);
  FIELD(Channel, channel);
  FIELD(std::optional<std::string>, brand, "Absent when it came through a listing of several brands.");
  FIELD(OrderSeating, seating, flatten);
  FIELD(std::optional<std::string>, price_list_id, "Absent means base prices.");
  FIELD(std::optional<std::string>, customer_note, personal, kitchen, "A platform customer's own words.");
  FIELD(std::optional<std::string>, reservation_id);
  // The list and the full view always give a source, and there an order opened at a till reads
  // "pos".
  FIELD(std::optional<OrderSource>, source, "\"platform\" or \"online\"; absent when opened at a till.");
  FIELD(std::optional<std::string>, external_ref, "The bridge's id of an order from outside.");
  FIELD(std::optional<i64>, order_number);
  FIELD(std::optional<std::string>, parent_order_id, "The order this one was split off.");
  // Goes with `parent_order_id`: when order 42 is split in two, the parts print as 42-1 and 42-2.
  FIELD(std::optional<i64>, order_number_suffix, "Its place among its siblings, from 1.");
  FIELD(std::optional<std::string>, currency);
  // Needed to print minor units: 1250 reads as 12.50 with two digits and as 1250 with none.
  FIELD(std::optional<i64>, currency_digits);
  FIELD(std::string, opened_by_staff_id);
  // An order without automatic charges leaves the key out, and reading it back gives an empty
  // list.
  FIELD(std::vector<StampedCharge>, charges, defaulted, omit_empty);
};
WIRE_DOCS(OrderOpenedPayload, {"tabName", "On a platform order, the platform's code for it."});

struct OrderUpdatedPayload {
  static constexpr std::string_view type = "order.updated";
  RECORD(OrderUpdatedPayload, sparse);
  FIELD(OrderSeating, seating, flatten);
  FIELD(std::optional<std::string>, brand);
  FIELD(std::string, updated_by_staff_id);
};

struct OrderTransferredPayload {
  static constexpr std::string_view type = "order.transferred";
  RECORD(OrderTransferredPayload, sparse);
  FIELD(std::string, from_staff_id);
  // The latest of these is whom the list and the full view show as serving the order; without a
  // transfer they show whoever opened it.
  FIELD(std::string, to_staff_id);
  FIELD(std::string, transferred_by_staff_id);
  FIELD(std::optional<std::string>, reason);
};

struct OrderAgeVerifiedPayload {
  static constexpr std::string_view type = "order.age_verified";
  RECORD(OrderAgeVerifiedPayload);
  // An order may be checked more than once; the full view shows the latest check.
  FIELD(i64, minimum_age);
  FIELD(std::string, method);
  FIELD(std::string, verified_by_staff_id);
};

struct OrderChargeRemovedPayload {
  static constexpr std::string_view type = "order.charge_removed";
  RECORD(OrderChargeRemovedPayload, sparse);
  FIELD(std::string, charge_id);
  FIELD(std::string, label);
  FIELD(i64, amount_minor, "What the charge stood at when it was struck.");
  FIELD(std::string, reason);
  FIELD(std::string, removed_by_staff_id);
  FIELD(std::optional<std::string>, approved_by_staff_id);
};

struct OrderBillRequestedPayload {
  static constexpr std::string_view type = "order.bill_requested";
  RECORD(OrderBillRequestedPayload);
  FIELD(std::string, requested_by_staff_id);
  FIELD(std::string, requested_on_device_id);
  FIELD(bool, requested_on_master);
};

struct ReceiptPrintedPayload {
  static constexpr std::string_view type = "receipt.printed";
  RECORD(ReceiptPrintedPayload);
  // An enum here, though the command carries text: by now the handler has refused other words.
  FIELD(ReceiptPrint, kind, "\"original\" or \"copy\".");
};

struct OrderClosedPayload {
  static constexpr std::string_view type = "order.closed";
  RECORD(OrderClosedPayload, sparse);
  FIELD(i64, total_minor);
  FIELD(std::string, closed_by_staff_id);
  // So an order that is closed, reopened and closed again can keep the number already printed on
  // the guest's receipt.
  FIELD(std::optional<i64>, receipt_number, "Absent leaves the order the number it had, if any.");
  FIELD(std::optional<std::string>, receipt_series);
  // Costs are fixed as the order ends, so a later change of purchase prices does not alter them. A
  // line whose cost is unknown has no `cost_minor`, which is not a cost of 0.
  FIELD(std::vector<LineCost>, line_costs, defaulted, omit_empty, cost);
  FIELD(std::optional<std::string>, closed_on_device_id,
        "With `closedOnMaster`, decides which device prints the receipt.");
  FIELD(bool, closed_on_master, defaulted, omit_empty);
};

// Unlike a close or a write-off, a void records neither an amount nor the costs of its lines.
struct OrderVoidedPayload {
  static constexpr std::string_view type = "order.voided";
  RECORD(OrderVoidedPayload, sparse);
  FIELD(std::string, reason);
  FIELD(std::string, voided_by_staff_id);
  FIELD(std::optional<std::string>, approved_by_staff_id);
};

struct OrderWrittenOffPayload {
  static constexpr std::string_view type = "order.written_off";
  RECORD(OrderWrittenOffPayload, sparse);
  FIELD(std::string, write_off_id);
  // Only the unpaid part: an order of 5000 with 2000 paid is written off at 3000.
  FIELD(i64, amount_minor, "What was still outstanding.");
  FIELD(std::string, reason);
  FIELD(std::string, written_off_by_staff_id);
  FIELD(std::optional<std::string>, approved_by_staff_id);
  FIELD(std::vector<LineCost>, line_costs, defaulted, omit_empty, cost);
};

struct OrderReopenedPayload {
  static constexpr std::string_view type = "order.reopened";
  RECORD(OrderReopenedPayload, sparse);
  FIELD(std::string, reason);
  FIELD(std::string, reopened_by_staff_id);
  FIELD(std::optional<std::string>, approved_by_staff_id);
};

}  // namespace tessaron
