/*
 * Puts one order together from separate reads on one connection: the head row with its totals
 * first, then lines, live discounts, charges and tenders, and last the cash due, which is worked
 * out from the head's totals. An unknown id ends the work after the first read.
 */
#include "queries/order_view.h"

#include "config/payments.h"
#include "config/venue_settings.h"
#include "projection/order_totals.h"
#include "queries/order_columns.h"
#include "queries/tender.h"

namespace tessaron::queries {
namespace {

Result<std::optional<OrderView>> order_head(db::Connection& db, std::string_view order_id) {
  // The shared column lists expect the aliases `o` and `eo`. The LEFT JOIN keeps an order without
  // an external row, with its platform fields null.
  static const auto sql = fmt::format(R"sql(
    SELECT {}, {},
           o.external_ref, eo.bridge_venue_id AS platform_venue_id, o.opened_by_staff_id, o.closed_by_staff_id,
           o.age_verified_at, o.age_verified_method, o.age_verified_min, o.age_verified_by_staff_id,
           o.customer_id, o.customer_group_id, o.price_list_id, o.currency, o.currency_digits,
           {} AS total_minor, {} AS paid_minor
      FROM orders o LEFT JOIN external_orders eo ON eo.id = o.external_ref
     WHERE o.id = ?1)sql",
                                      order_head_columns, order_note_columns(), projection::order_total_sql(),
                                      projection::order_paid_sql());
  return db.maybe<OrderView>(sql, order_id);
}

Result<std::vector<OrderItemView>> order_lines(db::Connection& db, std::string_view order_id) {
  // The LEFT JOINs keep a line that has no `kds_ticket_items` row.
  auto lines = TRY(db.select<OrderItemView>(R"sql(
      FROM orders o
      JOIN order_items oi ON oi.order_id = o.id
      LEFT JOIN kds_ticket_items dish ON dish.order_item_id = oi.id
      LEFT JOIN kds_tickets ticket ON ticket.id = dish.ticket_id
     WHERE o.id = ?1
     ORDER BY oi.created_at, oi.id)sql",
                                            order_id));
  const bool counts_stock = TRY(config::read(db, settings::inventory_enabled));
  // A line moves stock only if its own flag and the venue's inventory setting both say so. The
  // modifiers take one more query for each line.
  for (auto& line : lines) {
    line.moves_stock = line.moves_stock && counts_stock;
    line.modifiers = TRY(line_modifier_views(db, line.id));
  }
  return lines;
}

Result<std::vector<DiscountView>> live_discounts(db::Connection& db, std::string_view order_id) {
  return db.select<DiscountView>("FROM discounts WHERE order_id = ?1 AND removed = 0 ORDER BY created_at, id",
                                 order_id);
}

}  // namespace

Result<std::optional<OrderView>> order_view(db::Connection& db, std::string_view order_id) {
  auto order = TRY(order_head(db, order_id));
  if (!order) return order;

  order->items = TRY(order_lines(db, order_id));
  order->discounts = TRY(live_discounts(db, order_id));
  order->charges = TRY(projection::order_charge_views(db, order_id));
  order->tenders = TRY(order_tenders(db, order_id));
  const auto rounding = TRY(config::cash_rounding_config(db));
  // The rounding works on what is still owed, not on the total: with a total of 1000 and 400 paid,
  // 600 goes into `cash_due`.
  order->cash_due_minor = config::cash_due(order->total_minor - order->paid_minor, rounding);
  return order;
}

Result<std::vector<OrderItemModifierView>> line_modifier_views(db::Connection& db, std::string_view line_id) {
  return db.select<OrderItemModifierView>(
      "FROM order_item_modifiers WHERE order_item_id = ?1 ORDER BY created_at, id", line_id);
}

}  // namespace tessaron::queries
