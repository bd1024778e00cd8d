#pragma once

#include <string>
#include <string_view>

/// What the reports, and the tallies that the projection keeps for them, mean by a sale, a discount and a
/// whole order's revenue. Each expression belongs in a query that names the `orders` row `o`; a table reads
/// the first and the last business date as ?1 and ?2 and enters through an index of dates, and CROSS JOIN
/// keeps the planner to that order.
namespace tessaron::projection {

/// That the line `oi` was sold. The share lines of a split bill were not: they stand for lines that are
/// counted on its parent.
inline constexpr std::string_view line_sold_sql =
    "oi.status NOT IN ('voided', 'comped') AND oi.source IS NOT 'share'";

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

/// What was taken off the order `o` as a whole: the discounts given on no line, and its house discounts.
const std::string& order_discount_sql();

/// What the order `o` sold: its live lines after their own discounts and after their shares of what was taken
/// off the whole order. It is what the order's lines come to, each with its share, so that a report which
/// adds up whole orders, by day or by server, agrees with one that adds up lines. A voided order sold
/// nothing.
const std::string& order_revenue_sql();

/// The same two, where what the order's sold lines come to after their own discounts is the expression
/// `goods`, and what its house discounts take off is `house_discounts`: for a report that adds up the lines
/// of many orders in one pass.
std::string order_discount_sql_over(std::string_view house_discounts);
std::string order_revenue_sql_over(std::string_view goods, std::string_view house_discounts);

/// To follow WITH: the range's orders, as `ranged_orders`, each with what its lines come to, added up in one
/// pass over them, where a day's gross and its closed total would each add them up again for every order.
/// `net_minor` is what `order_total_sql` takes of the lines, `goods_minor` what `order_revenue_sql` does.
const std::string& ranged_orders_sql();

/// What `order_revenue_sql` and `order_total_sql` say of a row of `ranged_orders` named `o`.
const std::string& ranged_revenue_sql();
const std::string& ranged_total_sql();

/// What `order_revenue_sql` says of the order `o`, beside which `discounted` is joined as `x`.
const std::string& discounted_revenue_sql();

}  // namespace tessaron::projection
