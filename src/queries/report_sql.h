#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>

/// What the reports mean by a sale, a discount and a payment. Each takes the first and the last business date
/// as ?1 and ?2 and enters through an index of dates; CROSS JOIN keeps the planner to that order.
namespace tessaron::queries {

/// Both ends are included, and compared as text.
struct DateRange {
  std::string_view from;
  std::string_view to;
};

/// That the line `oi` was sold. The share lines of a split bill were not: they stand for lines that are
/// counted on its parent.
inline constexpr std::string_view line_sold_sql =
    "oi.status NOT IN ('voided', 'comped') AND oi.source IS NOT 'share'";

/// To follow FROM: the lines `oi` that were sold, with their orders `o`.
inline std::string sold_lines_sql() {
  return fmt::format(R"sql(
    orders o CROSS JOIN order_items oi ON oi.order_id = o.id
    WHERE o.business_date BETWEEN ?1 AND ?2 AND o.status != 'voided' AND {})sql",
                     line_sold_sql);
}

/// The discounts on the line `oi` itself.
inline constexpr std::string_view line_discounts_sql = R"sql((
    SELECT COALESCE(SUM(amount_minor), 0) FROM discounts
     WHERE order_item_id = oi.id AND order_id = oi.order_id AND removed = 0))sql";

/// To follow WITH: the range's orders that have a discount on a line, as `discounted` with their `order_id`.
/// A month has few of them, and the discounts of a line are looked for only in those.
inline constexpr std::string_view discounted_orders_sql = R"sql(
    discounted AS MATERIALIZED (
      SELECT DISTINCT d.order_id
        FROM orders o CROSS JOIN discounts d ON d.order_id = o.id
       WHERE o.business_date BETWEEN ?1 AND ?2 AND d.order_item_id IS NOT NULL AND d.removed = 0))sql";

/// The delivery platform that the order `o` came through, or NULL.
inline constexpr std::string_view order_platform_sql =
    "(SELECT platform FROM external_orders WHERE local_order_id = o.id ORDER BY received_at LIMIT 1)";

/// That the order `o` stands for a party of its own: it is not voided, nor replaced in a split or its
/// undoing.
inline constexpr std::string_view order_counts_sql = "o.status NOT IN ('voided', 'split', 'unsplit')";

/// A table of all that staff gave away or took back. Its `kind` is "discount", "comp" or "void".
inline constexpr std::string_view giveaways_sql = R"sql((
    WITH waived AS MATERIALIZED (
      SELECT oi.id, o.business_date FROM orders o CROSS JOIN order_items oi ON oi.order_id = o.id
       WHERE o.business_date BETWEEN ?1 AND ?2 AND oi.status IN ('voided', 'comped'))
    SELECT 'discount' AS kind, o.business_date, staff_id, approved_by_staff_id, amount_minor
      FROM orders o CROSS JOIN discounts d ON d.order_id = o.id
      LEFT JOIN order_items oi ON oi.id = d.order_item_id
     WHERE o.business_date BETWEEN ?1 AND ?2 AND o.status NOT IN ('split', 'unsplit') AND d.removed = 0
       AND (d.order_item_id IS NULL OR oi.status NOT IN ('voided', 'comped'))
    UNION ALL
    SELECT 'comp', business_date, staff_id, approved_by_staff_id, amount_minor
      FROM waived CROSS JOIN comps ON order_item_id = waived.id
    UNION ALL
    SELECT 'void', business_date, staff_id, approved_by_staff_id, amount_minor
      FROM waived CROSS JOIN voids ON order_item_id = waived.id))sql";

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
