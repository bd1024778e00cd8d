#pragma once

#include "db/connection.h"
#include "model/discount.h"

/// Carrying discounts from one order of a split bill to another. A discount's row never changes its order:
/// the other order gets a copy.
namespace tessaron::engine {

struct LiveDiscount {
  RECORD(LiveDiscount);
  FIELD(std::string, id);
  FIELD(std::optional<std::string>, order_item_id, "Absent for a discount on the whole order.");
  FIELD(i64, amount_minor);
  FIELD(std::string, reason);
  FIELD(std::optional<std::string>, approved_by_staff_id);
};

/// The discounts that count towards the order's total: those on the whole order first, oldest first.
Result<std::vector<LiveDiscount>> live_discounts(db::Connection& db, std::string_view order_id);

/// A part of a discount as a fixed amount, with the reason and the approval that the whole had.
DiscountAppliedPayload carried_discount(const LiveDiscount& discount, i64 part_minor,
                                        std::optional<std::string> line_id, std::string staff_id);

}  // namespace tessaron::engine
