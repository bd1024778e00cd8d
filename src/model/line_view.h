#pragma once

#include "json/record.h"
#include "model/sale.h"

/// An order's lines, as the cart and the receipt show them.
namespace tessaron {

/// What the views of an order `o` read of it where older rows hold it otherwise. An older order from outside
/// has no `customer_note`: its `note` holds the customer's words.
inline constexpr char order_note_sql[] =
    "CASE WHEN o.source = 'pos' OR o.customer_note IS NOT NULL THEN o.note END";
inline constexpr char order_customer_note_sql[] =
    "COALESCE(o.customer_note, CASE WHEN o.source != 'pos' THEN o.note END)";

/// The same of its line `oi`: an older line counts whole pieces alone, and a line of an order that is not
/// eaten in goes in a box whatever it says.
inline constexpr char line_qty_milli_sql[] = "COALESCE(oi.qty_milli, oi.qty * 1000)";
inline constexpr char line_to_go_sql[] = "(oi.to_go = 1 OR o.order_type != 'dine_in')";

/// Something added to a line or held from it, as the line recorded it.
struct OrderItemModifierView {
  RECORD(OrderItemModifierView);
  FIELD(std::string, id);
  FIELD(std::string, group_id, column("modifier_group_id"));
  FIELD(std::string, modifier_id);
  FIELD(std::string, name);
  FIELD(i64, price_delta_minor);
  FIELD(ModifierKind, kind, "\"add\" or \"remove\"; a removal reads as in NO ONION.");
};

/// One line of an order. Described to the front end by its fields only.
/// Read from a line `oi`, its order `o`, and its dish `dish` on a kitchen ticket `ticket`.
struct OrderItemView {
  RECORD(OrderItemView);
  FIELD(std::string, id, column("oi.id"),
        "The line's id, by which discounts and the commands on one line name it.");
  FIELD(std::string, order_id, column("oi.order_id"), "The order it is on.");
  FIELD(
      std::string, catalog_item_id, column("oi.catalog_item_id"),
      "Within `brand`; \"ext:{src}:{id}\" on an outside line that matched nothing, \"share\" on a split's share.");
  FIELD(std::string, brand, column("oi.brand"), "The brand whose catalog it comes from.");
  FIELD(std::string, name, column("oi.name"), "As sold, in the till's language.");
  FIELD(std::optional<std::string>, name_i18n, column("oi.name_i18n"), "JSON text: language code to name.");
  FIELD(i64, qty, column("oi.qty"), "Whole units; 1 on a measured line.");
  FIELD(i64, qty_milli, computed(line_qty_milli_sql), "Thousandths of `measure`, or of a piece.");
  FIELD(std::optional<std::string>, measure, column("oi.measure"),
        "What the unit price is per; null when sold by the piece.");
  FIELD(i64, price_basis, computed("COALESCE(oi.price_basis, 1)"),
        "How many of `measure` the unit price buys: 100 for a price per 100 g.");
  FIELD(i64, unit_price_minor, column("oi.unit_price_minor"), "Per piece, or per `priceBasis` of `measure`.");
  FIELD(i64, line_total_minor, column("oi.line_total_minor"), "Before discounts.");
  FIELD(std::optional<i64>, course, column("oi.course"), "The course it belongs to; null when none.");
  FIELD(std::optional<i64>, seat, column("oi.seat"), "The seat it is for; null when none.");
  FIELD(LineStatus, status, column("oi.status"),
        "What the till did with it: pending, fired, no_kitchen, voided or comped.");
  FIELD(std::optional<std::string>, note, column("oi.note"), "The line's note.");
  // The reader clears it where the venue counts no stock.
  FIELD(bool, moves_stock, computed("EXISTS (SELECT 1 FROM order_item_stock WHERE order_item_id = oi.id)"),
        "It moves a counted shelf, so a void asks whether the dish was made.");
  FIELD(i64, returned_milli,
        computed("(SELECT COALESCE(SUM(qty_milli), 0) FROM return_lines WHERE order_item_id = oi.id)"),
        "What returns have already brought back.");
  FIELD(std::optional<std::string>, fired_at, column("ticket.fired_at"),
        "Null while no kitchen ticket holds the line.");
  FIELD(std::optional<TicketState>, kitchen_state, column("dish.kitchen_state"),
        "How far the kitchen has got with it.");
  FIELD(bool, to_go, computed(line_to_go_sql), "True for every line of an order that is not eaten in.");
  // Text: a ticket from outside names its own source.
  FIELD(std::optional<std::string>, source, column("oi.source"),
        "\"external_qr\" or \"gs1\" when scanned; null from the menu.");
  FIELD(std::optional<i64>, vat_bp, column("oi.vat_bp"),
        "Null means the venue's rate, which is not the same as 0.");
  FIELD(std::vector<OrderItemModifierView>, modifiers, no_column, "In the order they were added.");
};

}  // namespace tessaron
