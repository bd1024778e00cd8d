#pragma once

#include <span>
#include <string>
#include <string_view>

#include "base/result.h"
#include "db/connection.h"

/// A day's sales line by line, which is what revenue by brand, channel and item is added up from.
namespace tessaron::queries {

struct LineSale {
  RECORD(LineSale);
  FIELD(std::string, order_id);
  FIELD(std::string, brand);
  FIELD(std::string, channel);
  FIELD(std::string, catalog_item_id);
  FIELD(std::optional<std::string>, daypart);
  FIELD(i64, qty);
  FIELD(i64, line_total_minor);
  FIELD(i64, discount_minor, "The line's own discounts.");
  FIELD(i64, order_discount_minor, "What was taken off its order as a whole, house discounts included.");
  FIELD(i64, order_discount_share_minor, "The line's part of that.");
};

/// Spreads a discount on a whole order over the net amounts of its lines, taking no more than they come to.
/// The units that rounding leaves over go to the largest remainders, and among equals to the earlier line.
std::vector<i64> spread_order_discount(i64 discount_minor, std::span<const i64> nets_minor);

/// The live lines of the day's orders, by order id and then as entered. Voided orders are left out, and so
/// are the share lines of a split bill, which stand for lines that are counted on its parent.
Result<std::vector<LineSale>> line_sales_of_date(db::Connection& db, std::string_view business_date);

/// What was taken off the order `o` as a whole: the discounts given on no line, and its house discounts.
const std::string& order_discount_sql();

/// What the order `o` sold: its live lines after their own discounts and after their shares of what was taken
/// off the whole order. It is what the order's `LineSale`s come to, so that a report which adds up whole
/// orders, by day or by server, agrees with one that adds up lines. A voided order sold nothing.
const std::string& order_revenue_sql();

/// The same two, where what the order's sold lines come to after their own discounts is the expression
/// `goods`, and what its house discounts take off is `house_discounts`: for a report that adds up the lines
/// of many orders in one pass.
std::string order_discount_sql_over(std::string_view house_discounts);
std::string order_revenue_sql_over(std::string_view goods, std::string_view house_discounts);

}  // namespace tessaron::queries
