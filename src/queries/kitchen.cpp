#include "queries/kitchen.h"

#include "queries/order_view.h"

namespace tessaron::queries {
namespace {

/// The orders with tickets on the board of the date ?1: the day's own, pre-orders (which are kitchen work on
/// the day they are wanted), and platform orders still being made when the date rolled over. As a union,
/// each part is found by an index of its own, where an OR would visit every ticket ever fired. Handing a
/// pre-order over serves its tickets, so from then on it needs no visit either; nor does one that was turned
/// down, which never reached the kitchen, or called off, whose kitchen work ended with it.
constexpr std::string_view board_orders_sql = R"sql(
  SELECT id FROM orders WHERE business_date = ?1
  UNION
  SELECT o.id FROM external_orders eo CROSS JOIN orders o ON o.external_ref = eo.id
   WHERE eo.scheduled_for IS NOT NULL AND COALESCE(eo.last_synced_state, '') NOT IN ('picked_up', 'completed')
     AND eo.status NOT IN ('rejected', 'cancelled')
     AND EXISTS (SELECT 1 FROM kds_tickets WHERE order_id = o.id AND status != 'served')
  UNION
  SELECT o.id FROM orders o CROSS JOIN external_orders eo ON eo.id = o.external_ref
   WHERE o.status = 'open' AND eo.status = 'accepted')sql";

Result<std::vector<KdsTicketItemView>> ticket_dishes(db::Connection& db, std::string_view ticket_id) {
  auto dishes = TRY(db.select<KdsTicketItemView>(R"sql(
      FROM kds_ticket_items dish
      JOIN order_items oi ON oi.id = dish.order_item_id
      JOIN orders o ON o.id = oi.order_id
     WHERE dish.ticket_id = ?1
     ORDER BY oi.created_at, oi.id)sql",
                                                 ticket_id));
  for (auto& dish : dishes) dish.modifiers = TRY(line_modifier_views(db, dish.order_item_id));
  return dishes;
}

/// The clauses that find the board's tickets: of each order those that `tickets` keeps, and of those the
/// ones that `served` keeps. The orders come first, then their tickets, and only then the rows of the orders
/// that have one: most of a busy day's orders are served and gone from the board, and their wide rows are not
/// read.
std::string board_tickets(std::string_view tickets, std::string_view served) {
  return fmt::format(R"sql(
      FROM ({}) board
     CROSS JOIN kds_tickets t ON t.order_id = board.id AND {}
     CROSS JOIN orders o ON o.id = t.order_id
      LEFT JOIN external_orders eo ON eo.id = o.external_ref
     WHERE o.status != 'voided' AND (?2 IS NULL OR t.station = ?2) AND {}
     ORDER BY t.fired_at, t.id)sql",
                     board_orders_sql, tickets, served);
}

}  // namespace

Result<std::vector<KdsTicketView>> kds_tickets_of_day(db::Connection& db, std::string_view business_date,
                                                      const std::optional<std::string>& station,
                                                      bool include_served) {
  // Spelt out, so that the live tickets are found through their own index.
  static const auto live = board_tickets("t.status != 'served'", "1");
  static const auto with_served = board_tickets("1", "(t.status != 'served' OR o.business_date = ?1)");
  auto tickets = TRY(db.select<KdsTicketView>(include_served ? with_served : live, business_date, station));
  for (auto& ticket : tickets) {
    ticket.flags = TRY(ticket_flags(db, ticket.id));
    ticket.items = TRY(ticket_dishes(db, ticket.id));
  }
  return tickets;
}

Result<std::vector<OrderTicketView>> order_tickets(db::Connection& db, std::string_view order_id) {
  return db.select<OrderTicketView>("FROM kds_tickets WHERE order_id = ?1 ORDER BY fired_at, id", order_id);
}

Result<std::vector<KdsTicketFlagView>> ticket_flags(db::Connection& db, std::string_view ticket_id) {
  return db.select<KdsTicketFlagView>("FROM ticket_flags WHERE ticket_id = ?1 ORDER BY raised_at, id",
                                      ticket_id);
}

}  // namespace tessaron::queries
