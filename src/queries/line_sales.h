#pragma once

#include <span>
#include <string>
#include <string_view>

#include "base/result.h"
#include "db/connection.h"
#include "projection/discount_shares.h"
#include "projection/sale_sql.h"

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

/// The live lines of the day's orders, by order id and then as entered. Voided orders are left out, and so
/// are the share lines of a split bill, which stand for lines that are counted on its parent.
Result<std::vector<LineSale>> line_sales_of_date(db::Connection& db, std::string_view business_date);

using projection::order_discount_sql;
using projection::order_discount_sql_over;
using projection::order_revenue_sql;
using projection::order_revenue_sql_over;
using projection::spread_order_discount;

}  // namespace tessaron::queries
