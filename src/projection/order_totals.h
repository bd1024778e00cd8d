#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "db/connection.h"
#include "model/charge_view.h"

/// What an order comes to and what has been paid on it. Neither is ever stored: the till, the lists, the
/// register and the reports all compute them from the expressions below, and so agree to the minor unit.
///
/// Every expression is parenthesised and belongs in a query that names the `orders` row `o`.
namespace tessaron::projection {

/// The goods after all discounts, never below zero, plus the charges.
const std::string& order_total_sql();

/// The same, and the next of the house discounts and the charge's amount, where what the order's live lines
/// (neither voided nor comped) come to less `given_discounts_sql` is already known as the expression
/// `net_lines`: for a report over many orders, which adds up all their lines in one pass instead of once for
/// every expression that needs them.
std::string order_total_sql_over(std::string_view net_lines);
std::string house_discounts_sql_over(std::string_view net_lines);

/// The discounts that staff gave on the order and did not take back, but for those on lines that were voided
/// or comped.
const std::string& given_discounts_sql();

/// The order's tenders, net of change and of cash rounding. Tips and refunds are no part of it.
const std::string& order_paid_sql();

/// The same sum over the tenders `t` that meet `condition`, such as "t.check_id = c.id".
std::string paid_sql(std::string_view condition);

/// What the house discounts (the order's `order_charges` of the kind "discount") take off together.
const std::string& house_discounts_sql();

/// The amount of the order's `order_charges` row named `c`, whether or not it was removed.
const std::string& charge_amount_sql();
std::string charge_amount_sql_over(std::string_view net_lines);

/// That there is no such order is a storage error, here and for the next.
Result<i64> order_total(db::Connection& db, std::string_view order_id);
Result<i64> order_paid_minor(db::Connection& db, std::string_view order_id);

/// The order's charges and house discounts in the order they were stamped, removed ones included.
Result<std::vector<OrderChargeView>> order_charge_views(db::Connection& db, std::string_view order_id);

}  // namespace tessaron::projection
