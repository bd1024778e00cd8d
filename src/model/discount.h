/*
 * Pairs each discount command with the event that records its outcome. An apply command gives the
 * target, a kind and a value. The applied event adds an id and the amount worked out, and that id
 * is what a removal names.
 */
#pragma once

#include "model/envelope.h"
#include "model/sale.h"

/// Money taken off one line, or off a whole order.
namespace tessaron {

struct DiscountApplyPayload {
  static constexpr std::string_view type = "discount.apply";
  RECORD(DiscountApplyPayload, strict, sparse);
  FIELD(std::string, order_id);
  FIELD(std::optional<std::string>, order_item_id, "Absent for a discount on the whole order.");
  FIELD(DiscountKind, kind);
  FIELD(i64, value, "Basis points or minor units, by `kind`.");
  FIELD(std::string, reason);
  FIELD(std::optional<Approval>, approval);
};

struct DiscountRemovePayload {
  static constexpr std::string_view type = "discount.remove";
  RECORD(DiscountRemovePayload, strict);
  FIELD(std::string, discount_id);
};

struct DiscountAppliedPayload {
  static constexpr std::string_view type = "discount.applied";
  RECORD(DiscountAppliedPayload, sparse);
  FIELD(std::string, discount_id);
  FIELD(std::optional<std::string>, order_item_id, "Absent for a discount on the whole order.");
  FIELD(DiscountKind, kind);
  FIELD(i64, value, "As entered: basis points or minor units, by `kind`.");
  // At 1000 basis points, which is 10 percent, a line of 2500 gives 250 here, while `value` stays
  // 1000.
  FIELD(i64, amount_minor, "What it takes off, worked out once.");
  FIELD(std::string, reason);
  FIELD(std::string, applied_by_staff_id);
  // Only the approver's id is kept here, where the command carries a whole Approval.
  FIELD(std::optional<std::string>, approved_by_staff_id);
};

struct DiscountRemovedPayload {
  static constexpr std::string_view type = "discount.removed";
  RECORD(DiscountRemovedPayload);
  FIELD(std::string, discount_id);
};

}  // namespace tessaron
