#pragma once

#include "model/envelope.h"

/// Checks: the separate bills of one order, each paid on its own.
namespace tessaron {

/// Checks or child orders of one split. More would make an event too large to store or to send.
inline constexpr std::size_t max_split_parts = 1000;

struct CheckLineDraft {
  RECORD(CheckLineDraft, "How many pieces of an order line a check or a child order takes.");
  FIELD(std::string, order_item_id);
  FIELD(i64, qty);
};

struct CheckDraft {
  RECORD(CheckDraft, sparse, "A check as the till asks for it: either a figure or lines.");
  FIELD(std::optional<i64>, amount_minor);
  FIELD(std::vector<CheckLineDraft>, lines, defaulted);
  FIELD(std::optional<i64>, covers, "Heads, for dividing a per-guest charge.");
  FIELD(std::optional<std::string>, customer_id);
};

struct OrderSplitPayload {
  static constexpr std::string_view type = "order.split";
  RECORD(OrderSplitPayload);
  FIELD(std::string, order_id);
  FIELD(std::vector<CheckDraft>, checks);
};

struct OrderUnsplitPayload {
  static constexpr std::string_view type = "order.unsplit";
  RECORD(OrderUnsplitPayload);
  FIELD(std::string, order_id);
};

struct StampedCheckLine {
  RECORD(StampedCheckLine, "One line on a check, as the split stamped it.");
  FIELD(std::string, order_item_id, "The order line it takes part of.");
  FIELD(i64, qty, "Whole units of that line, at least 1.");
  FIELD(i64, amount_minor, "The check's share of the line, net of the line's discounts and without charges.");
};

struct StampedCheck {
  RECORD(StampedCheck, sparse);
  FIELD(std::string, check_id);
  // Text, as the checks' table and views take it: an event reads whatever kind it was stored with.
  FIELD(std::string, kind, "\"amount\" or \"line\".");
  FIELD(i64, amount_minor);
  FIELD(std::optional<i64>, covers);
  FIELD(i64, seq, "From 0. The earliest checks get the minor units that do not divide.");
  FIELD(std::vector<StampedCheckLine>, lines, defaulted);
  FIELD(std::optional<std::string>, customer_id, personal);
  FIELD(std::optional<std::string>, customer_display_name, personal);
};

struct OrderSplitEventPayload {
  static constexpr std::string_view type = "order.split";
  RECORD(OrderSplitEventPayload);
  FIELD(std::vector<StampedCheck>, checks);
  FIELD(std::optional<std::string>, split_by_staff_id);
};

struct OrderUnsplitEventPayload {
  static constexpr std::string_view type = "order.unsplit";
  RECORD(OrderUnsplitEventPayload);
  FIELD(std::optional<std::string>, unsplit_by_staff_id);
};

struct CheckView {
  RECORD(CheckView, "A check as a screen reads it: the claim, what has been paid against it, and its lines.");
  FIELD(std::string, id, "The check's id, which the tenders against it name.");
  FIELD(std::string, order_id, "The order it belongs to.");
  // Text, as the checks' table holds it from the split's event, which keeps the kind it was stored with.
  FIELD(std::string, kind, "\"amount\" or \"line\"; the same for all checks of an order.");
  FIELD(i64, amount_minor, "Its claim. The claims of an order's checks add up to its total.");
  FIELD(i64, paid_minor, "Net of change and cash rounding.");
  FIELD(i64, cash_due_minor, "What settles it in cash. Each check is rounded on its own.");
  FIELD(std::optional<i64>, covers, omit_absent, "How many guests it is for, when the split said.");
  FIELD(i64, seq, "Its place among the order's checks.");
  FIELD(std::vector<StampedCheckLine>, lines, "Empty for an amount check.");
  FIELD(std::optional<std::string>, customer_id, "Who this portion is for; null when nobody.");
  FIELD(std::optional<std::string>, customer_display_name, "As recorded with the check.");
};

}  // namespace tessaron
