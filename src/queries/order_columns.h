#pragma once

#include <string_view>

/// Columns that the views of an order resolve for their readers, so that no screen has to. They belong in a
/// select list where the order is `o` and, for those of a line, the line is `oi`.
namespace tessaron::queries {

/// An older order from outside has no `customer_note`: its `note` holds the customer's words.
inline constexpr std::string_view order_note_columns = R"sql(
  CASE WHEN o.source = 'pos' OR o.customer_note IS NOT NULL THEN o.note END AS note,
  COALESCE(o.customer_note, CASE WHEN o.source != 'pos' THEN o.note END) AS customer_note)sql";

/// What the full view and the list row have in common. The order's `external_orders` row is `eo`.
inline constexpr std::string_view order_head_columns = R"sql(
  o.id, o.parent_order_id, o.order_number_suffix, o.business_date, o.order_number, o.receipt_number,
  o.receipt_series, o.order_type, o.channel, o.brand, o.table_id, o.tab_name, o.status, o.source, eo.platform,
  o.opened_at, o.closed_at, o.guest_count, o.customer_display_name, o.customer_vat_exempt,
  COALESCE(o.served_by_staff_id, o.opened_by_staff_id) AS served_by_staff_id)sql";

/// What the cart and the kitchen both show of a line.
inline constexpr std::string_view line_columns = R"sql(
  oi.catalog_item_id, oi.brand, oi.name, oi.qty, oi.measure, oi.note, oi.status,
  COALESCE(oi.qty_milli, oi.qty * 1000) AS qty_milli,
  (oi.to_go = 1 OR o.order_type != 'dine_in') AS to_go)sql";

}  // namespace tessaron::queries
