/*
 * Shapes the kitchen's tickets for the screen. Most fields of a ticket and its dishes name the SQL
 * column or expression that fills them, so one query row becomes one record. The lists marked
 * `no_column` come from other rows and have to be filled in afterwards. The aliases in the column
 * names are a contract with the queries: a query that uses others does not fit the record.
 */
#pragma once

#include "json/record.h"
#include "model/external_request.h"
#include "model/line_view.h"
#include "model/sale.h"

/// Kitchen tickets, as the kitchen display and the order detail show them.
namespace tessaron {

struct KdsTicketFlagView {
  RECORD(KdsTicketFlagView, "A call from the kitchen that nobody has acknowledged yet.");
  FIELD(std::string, id);
  FIELD(std::string, reason);
  // The record as a whole is not sparse, so this field asks for it alone: without it, a call about
  // the whole ticket would carry a null instead of no key.
  FIELD(std::optional<std::vector<std::string>>, order_item_ids, sparse, lenient_column,
        "The dishes the cook was looking at; absent means the whole ticket.");
  FIELD(std::string, raised_at);
  FIELD(std::string, raised_by_staff_id);
};

/// One dish on a ticket. Described to the front end by its fields only.
/// Read from a ticket's dish `dish`, its line `oi` and their order `o`.
struct KdsTicketItemView {
  RECORD(KdsTicketItemView);
  FIELD(std::string, order_item_id, column("dish.order_item_id"));
  FIELD(std::string, catalog_item_id, column("oi.catalog_item_id"),
        "Begins with \"ext:\" on an outside line that matched no menu item.");
  // Taken from the order line and not from the menu, so a dish that matched no menu item still has
  // a name to show.
  FIELD(std::string, name, column("oi.name"));
  FIELD(i64, qty, column("oi.qty"));
  // Three pieces give 3000. A dish of 1.25 kg gives 1250, while its `qty` is 1.
  FIELD(i64, qty_milli, computed(line_qty_milli_sql),
        "Thousandths of `measure` on a weighed dish, else of a piece.");
  FIELD(std::optional<std::string>, measure, column("oi.measure"));
  FIELD(std::optional<std::string>, note, column("oi.note"));
  FIELD(LineStatus, status, column("oi.status"),
        "What the till did with the line. A voided dish shows struck through.");
  // Kept apart from `status`, which belongs to the order line: a dish can be voided at the till
  // and still hold its place here.
  FIELD(TicketState, kitchen_state, column("dish.kitchen_state"), "The dish's own place on the board.");
  FIELD(std::optional<std::string>, started_at, column("dish.started_at"),
        "When the dish went in progress; its undo is timed from it.");
  FIELD(std::optional<std::string>, ready_at, column("dish.ready_at"), "When the dish was ready; likewise.");
  FIELD(std::optional<std::string>, served_at, column("dish.served_at"), "When the dish was served.");
  FIELD(bool, to_go, computed(line_to_go_sql), "Box it rather than plate it.");
  FIELD(std::string, brand, column("oi.brand"), "One kitchen may cook for several brands.");
  // Reading the dish's row leaves this empty; the modifiers must be added before the ticket is
  // shown, or the cook misses a held ingredient.
  FIELD(std::vector<OrderItemModifierView>, modifiers, no_column,
        "Added or held, in the order they were recorded, so that a \"no onion\" reaches the screen.");
};

/// Read from a ticket `t`, its order `o` and the order's `external_orders` row `eo`.
struct KdsTicketView {
  // An order born at the till has no `eo` row, so the query must keep a ticket without one. An
  // inner join would drop the till's own tickets from the board.
  RECORD(KdsTicketView, "The kitchen display's ticket card.");
  FIELD(std::string, id, column("t.id"));
  FIELD(std::string, order_id, column("t.order_id"));
  FIELD(std::string, station, column("t.station"));
  // The ticket has a state and times of its own beside those of its dishes, so one dish can be
  // ready while the ticket is not.
  FIELD(TicketState, status, column("t.status"));
  FIELD(std::optional<i64>, course, column("t.course"));
  FIELD(std::string, fired_at, column("t.fired_at"));
  FIELD(std::optional<std::string>, started_at, column("t.started_at"));
  FIELD(std::optional<std::string>, ready_at, column("t.ready_at"));
  FIELD(std::optional<std::string>, served_at, column("t.served_at"));
  FIELD(std::optional<std::string>, table_id, column("o.table_id"));
  FIELD(std::optional<std::string>, tab_name, column("o.tab_name"));
  FIELD(OrderKind, order_type, column("o.order_type"));
  FIELD(OrderSource, source, column("o.source"), "pos, platform or online.");
  FIELD(std::optional<i64>, order_number, column("o.order_number"),
        "Null on a platform ticket, which leads with the code in `tabName`.");
  FIELD(std::optional<std::string>, platform, column("eo.platform"),
        "wolt, glovo, bolt or direct; null on orders born at the till.");
  FIELD(std::optional<std::string>, customer_name, column("eo.customer_name"),
        "The platform's customer, for the bag and the handover.");
  // Accepted at 18:00 with 25 minutes of preparation, the order was promised for 18:25.
  FIELD(std::optional<std::string>, accepted_at, column("eo.accepted_at"),
        "With `prepTimeMinutes`, the time the platform was promised.");
  FIELD(std::optional<i64>, prep_time_minutes, column("eo.prep_time_minutes"));
  FIELD(std::optional<std::string>, scheduled_for, column("eo.scheduled_for"),
        "When a pre-order is wanted; the countdown runs to it.");
  // Wanted at 19:00 with a lead of 30, the order is to be started at 18:30. Null is not zero: it
  // hands the choice to the venue's default.
  FIELD(std::optional<i64>, prep_lead_minutes, column("eo.prep_lead_minutes"),
        "How long before that to start; null is the venue's default.");
  FIELD(std::optional<ExternalReadySoon>, ready_soon, column("eo.ready_soon"), sparse, lenient_column,
        "A platform's almost-ready request and what became of it; absent when nobody asked.");
  // Filled separately, like `items`; the order is part of the contract, so the query for them has
  // to sort.
  FIELD(std::vector<KdsTicketFlagView>, flags, no_column, "Oldest first.");
  FIELD(std::optional<std::string>, note, computed(order_note_sql),
        "The staff's note on the whole order, shown loud.");
  FIELD(std::optional<std::string>, customer_note, computed(order_customer_note_sql),
        "A platform customer's own words, shown calm.");
  FIELD(std::vector<KdsTicketItemView>, items, no_column);
};

// A reduced view that carries no ids, so it informs but cannot address a ticket in a command. The
// gap between `fired_at` and `ready_at` is the station's cooking time.
struct OrderTicketView {
  RECORD(OrderTicketView, "One kitchen ticket of an order, with its timing: the detail pane's stations.");
  FIELD(std::string, station, "The station it was fired to.");
  FIELD(TicketState, status, "new, in_progress, ready or served.");
  FIELD(std::string, fired_at, "When it was fired.");
  FIELD(std::optional<std::string>, ready_at, "When it was marked ready; null until then.");
  FIELD(std::optional<std::string>, served_at, "When it was served; null until then.");
};

}  // namespace tessaron
