#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>

#include "model/line_view.h"

/// Columns that the views of an order resolve for their readers, so that no screen has to. They belong in a
/// select list where the order is `o`.
namespace tessaron::queries {

/// The order's two notes, told apart as `order_note_sql` says.
inline const std::string& order_note_columns() {
  static const auto sql =
      fmt::format("{} AS note, {} AS customer_note", order_note_sql, order_customer_note_sql);
  return sql;
}

/// What the full view and the list row have in common. The order's `external_orders` row is `eo`.
inline constexpr std::string_view order_head_columns = R"sql(
  o.id, o.parent_order_id, o.order_number_suffix, o.business_date, o.order_number, o.receipt_number,
  o.receipt_series, o.order_type, o.channel, o.brand, o.table_id, o.tab_name, o.status, o.source, eo.platform,
  o.opened_at, o.closed_at, o.guest_count, o.customer_display_name, o.customer_vat_exempt,
  COALESCE(o.served_by_staff_id, o.opened_by_staff_id) AS served_by_staff_id)sql";

}  // namespace tessaron::queries
