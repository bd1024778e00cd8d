/*
 * Stamps charges directly into the database but sends discounts through the command path, then
 * reads amounts back from the order's view.
 */
#pragma once

#include "support/engine/order_test.h"

namespace tessaron::test {

/// An order with charges and discounts stamped on it, for the queries that add them up.
class ChargedOrderTest : public OrderTest {
 protected:
  // The value fills both the percent and the amount column, so the basis decides which one counts.
  // The row count serves as a fresh charge_id.
  void charge(std::string_view kind, std::string_view basis, i64 value, bool applies_to_fixed = false) {
    tamper(fmt::format(R"(
      INSERT INTO order_charges (order_id, charge_id, label, kind, basis, percent_bp, amount_config_minor,
                                 applies_to_fixed, created_at)
      VALUES ('{0}', (SELECT COUNT(*) FROM order_charges), '', '{1}', '{2}', {3}, {3}, {4}, ''))",
                       order_id, kind, basis, value, applies_to_fixed));
  }

  // Without a line_id the discount falls on the order as a whole.
  void discount(i64 amount_minor, std::optional<std::string> line_id = {}) {
    submit("discount.apply",
           on_order(json::Object{
               {"orderItemId", line_id}, {"kind", "amount"}, {"value", amount_minor}, {"reason", "x"}}));
  }

  std::vector<i64> charge_amounts() {
    std::vector<i64> amounts;
    for (const auto& row : view().charges) amounts.push_back(row.amount_minor);
    return amounts;
  }
};

}  // namespace tessaron::test
