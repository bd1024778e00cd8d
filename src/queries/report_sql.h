#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>

#include "projection/sale_sql.h"

/// What the reports mean by a sale, a discount and a payment. Each takes the first and the last business date
/// as ?1 and ?2 and enters through an index of dates; CROSS JOIN keeps the planner to that order.
namespace tessaron::queries {

/// Both ends are included, and compared as text.
struct DateRange {
  std::string_view from;
  std::string_view to;
};

using projection::discounted_orders_sql;
using projection::giveaways_sql;
using projection::line_discounts_sql;
using projection::line_sold_sql;
using projection::order_counts_sql;
using projection::order_platform_sql;

/// To follow FROM: the lines `oi` that were sold, with their orders `o`.
inline std::string sold_lines_sql() {
  return fmt::format(R"sql(
    orders o CROSS JOIN order_items oi ON oi.order_id = o.id
    WHERE o.business_date BETWEEN ?1 AND ?2 AND o.status != 'voided' AND {})sql",
                     line_sold_sql);
}

/// A table of the money that came in and went back out. A refund has a row of its own, on the day that it was
/// made and under the method of the tender that it refunds.
inline constexpr std::string_view takings_sql = R"sql((
    SELECT method, platform, method_id, amount_minor - change_minor AS kept_minor, tip_minor
      FROM tenders WHERE business_date BETWEEN ?1 AND ?2
    UNION ALL
    SELECT t.method, t.platform, t.method_id, -r.amount_minor, 0
      FROM refunds r CROSS JOIN tenders t ON t.id = r.original_tender_id
     WHERE r.business_date BETWEEN ?1 AND ?2))sql";

}  // namespace tessaron::queries
