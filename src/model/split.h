/*
 * Carries the splitting of a bill and its undoing, along with the changes to lines that go with
 * child orders. A request to split names the parent and drafts the children, and its record lists
 * the ids that the children were given. Undoing has a request and a record of its own. Two further
 * payloads describe a share of the parent's goods and a line that moves between orders.
 */
#pragma once

#include "model/check.h"
#include "model/sale.h"

/// Splitting a bill into child orders, each sent, paid and closed like any other, and undoing it.
namespace tessaron {

struct ChildDraft {
  RECORD(ChildDraft, sparse, "A child order as the till asks for it: it takes lines, or owes a share.");
  FIELD(std::vector<CheckLineDraft>, lines, defaulted);
  FIELD(std::optional<i64>, amount_minor);
  FIELD(std::optional<i64>, guest_count);
  FIELD(std::optional<std::string>, customer_id);
};

struct OrderSplitOrdersPayload {
  static constexpr std::string_view type = "order.split_orders";
  RECORD(OrderSplitOrdersPayload);
  FIELD(std::string, order_id);
  FIELD(std::vector<ChildDraft>, children);
};

struct OrderUnsplitOrdersPayload {
  static constexpr std::string_view type = "order.unsplit_orders";
  RECORD(OrderUnsplitOrdersPayload);
  FIELD(std::string, order_id, "The parent, or any of its children.");
};

// Lists the children but holds no id of the parent, so the payload alone does not tell which order
// was split.
struct OrderSplitIntoOrdersPayload {
  static constexpr std::string_view type = "order.split_into_orders";
  RECORD(OrderSplitIntoOrdersPayload);
  FIELD(std::vector<std::string>, child_order_ids);
  FIELD(std::optional<std::string>, split_by_staff_id);
};

struct OrderSplitUndonePayload {
  static constexpr std::string_view type = "order.split_undone";
  RECORD(OrderSplitUndonePayload);
  FIELD(std::vector<std::string>, child_order_ids);
  FIELD(std::optional<std::string>, unsplit_by_staff_id);
};

struct ItemShareAddedPayload {
  static constexpr std::string_view type = "item.share_added";
  // A share holds one rate, so a parent with goods at two VAT rates needs two shares for the same
  // child.
  RECORD(ItemShareAddedPayload, sparse, "A child order's share of its parent's goods at one VAT rate.");
  FIELD(std::string, order_item_id);
  FIELD(std::string, brand);
  FIELD(std::string, name);
  FIELD(i64, amount_minor);
  FIELD(std::optional<i64>, vat_bp, "Absent: the venue's rate.");
};

struct ItemTransferredPayload {
  static constexpr std::string_view type = "item.transferred";
  RECORD(ItemTransferredPayload, sparse, "A line, or some of its pieces, moved to another order.");
  // Moving 2 of 5 pieces gives a qty of 2 and a remaining_qty of 3, with new_order_item_id naming
  // the line of the 2.
  FIELD(std::string, order_item_id);
  FIELD(std::string, to_order_id);
  FIELD(i64, qty);
  FIELD(i64, line_total_minor);
  FIELD(LineStatus, status);
  FIELD(std::optional<std::string>, new_order_item_id,
        "The line that the pieces become when not all of them move.");
  FIELD(i64, remaining_qty);
  FIELD(i64, remaining_total_minor);
  FIELD(std::string, transferred_by_staff_id);
  FIELD(std::optional<std::string>, merge_into_order_item_id, "The line that the moved one is folded into.");
};

}  // namespace tessaron
