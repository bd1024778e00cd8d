/*
 * Gathers the table constants of the stored headers into one list. It is kept by hand, so a new
 * constant is missing from it until it gets a line here. The table external_order_picking is in it
 * twice, through pick_claims and picked_bags, which write different columns of it.
 */
#include "projection/stored/tables.h"

#include "projection/stored/customers.h"
#include "projection/stored/event_log.h"
#include "projection/stored/guests.h"
#include "projection/stored/kitchen.h"
#include "projection/stored/orders.h"
#include "projection/stored/stock.h"
#include "projection/stored/tenders.h"

namespace tessaron::projection {

// The array is static, so it is built once, on the first call, and the returned span stays valid
// after the function returns.
std::span<const db::TableRecord> stored_tables() {
  using namespace stored;
  // One table to a line, so that two additions merge.
  // clang-format off
  static const db::TableRecord all[] = {
      cash_movements,
      check_lines,
      checks,
      comps,
      customers,
      day_tallies,
      discounts,
      external_orders,
      item_tallies,
      kiosk_pause,
      kitchen_ticket_items,
      kitchen_tickets,
      order_charges,
      order_events,
      order_item_modifiers,
      order_items,
      orders,
      orders_to_tally,
      pick_claims,
      picked_bags,
      platform_item_tallies,
      purchase_orders,
      purchase_receipts,
      refunds,
      register_sessions,
      reservation_resources,
      reservations,
      revenue_tallies,
      return_lines,
      returns,
      staff_tallies,
      stock_movements,
      stock_units,
      suppliers,
      tally_fills,
      tenders,
      ticket_flags,
      voids,
      write_offs,
  };
  // clang-format on
  return all;
}

}  // namespace tessaron::projection
