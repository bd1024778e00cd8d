#pragma once

#include "db/table.h"
#include "model/line.h"
#include "model/line_view.h"
#include "model/sale.h"
#include "model/sales_report.h"
#include "projection/stored/approval.h"

/// The rows of orders, their lines, and what is taken off or added to them, as the events that make them
/// write them. `db/schema/orders.cpp` has the tables.
namespace tessaron::projection::stored {

struct Order {
  RECORD(Order);
  FIELD(std::string, id);
  FIELD(std::string, business_date);
  FIELD(std::string, status);
  FIELD(std::string, opened_at);
  FIELD(std::string, created_at);
  FIELD(std::string, updated_at);
  FIELD(std::string, opened_by_staff_id);
  FIELD(std::optional<i64>, order_number);
  FIELD(std::optional<std::string>, parent_order_id);
  FIELD(std::optional<i64>, order_number_suffix);
  FIELD(OrderKind, order_type);
  FIELD(Channel, channel);
  FIELD(std::optional<std::string>, brand);
  FIELD(std::optional<std::string>, table_id);
  FIELD(std::optional<std::string>, tab_name);
  FIELD(std::optional<i64>, guest_count);
  FIELD(std::optional<std::string>, note);
  FIELD(std::optional<std::string>, customer_note, personal, kitchen);
  FIELD(std::optional<std::string>, reservation_id);
  FIELD(OrderSource, source);
  FIELD(std::optional<std::string>, external_ref);
  FIELD(std::optional<std::string>, price_list_id);
  FIELD(std::optional<std::string>, currency);
  FIELD(std::optional<i64>, currency_digits);
  // An order opens without a customer; assigning one fills these in.
  FIELD(std::optional<std::string>, customer_id, personal);
  FIELD(std::optional<std::string>, customer_display_name, personal);
  FIELD(std::optional<std::string>, customer_group_id, personal);
};

inline constexpr db::Table<Order> orders{"orders"};

struct OrderItem {
  RECORD(OrderItem);
  FIELD(std::string, id);
  FIELD(std::string, order_id);
  FIELD(std::string, catalog_item_id);
  FIELD(std::string, brand);
  FIELD(std::string, name);
  FIELD(std::optional<std::string>, name_i18n);
  FIELD(i64, qty);
  FIELD(std::optional<i64>, qty_milli);
  FIELD(std::optional<std::string>, measure);
  FIELD(std::optional<i64>, price_basis);
  FIELD(i64, unit_price_minor);
  FIELD(i64, line_total_minor);
  FIELD(std::optional<std::string>, daypart);
  FIELD(std::optional<i64>, course);
  FIELD(std::optional<i64>, seat);
  FIELD(LineStatus, status);
  FIELD(std::optional<std::string>, note);
  FIELD(bool, to_go);
  FIELD(std::optional<std::string>, source);
  FIELD(std::optional<std::string>, prep_area);
  FIELD(std::optional<i64>, vat_bp);
  FIELD(std::optional<i64>, vat_bp_natural);
  FIELD(std::optional<std::string>, stock_components);
  FIELD(std::optional<std::string>, external_id);
  // Stamped when the order ends; a line starts without.
  FIELD(std::optional<i64>, cost_minor, cost);
  FIELD(std::string, created_at);
  FIELD(std::string, updated_at);
};

inline constexpr db::Table<OrderItem> order_items{"order_items"};

/// An option of a line is stored as the line shows it, beside its line, what it draws from stock and when.
struct ModifierOfLine {
  RECORD(ModifierOfLine);
  FIELD(std::string, order_item_id);
  FIELD(std::optional<std::string>, stock_components);
  FIELD(std::string, created_at);
};

inline constexpr db::Table<OrderItemModifierView, ModifierOfLine> order_item_modifiers{
    "order_item_modifiers"};

struct OrderCharge {
  RECORD(OrderCharge);
  FIELD(std::string, order_id);
  FIELD(std::string, charge_id);
  FIELD(std::string, label);
  FIELD(std::string, kind);
  FIELD(std::string, basis);
  FIELD(std::optional<i64>, percent_bp);
  FIELD(std::optional<i64>, amount_config_minor);
  FIELD(bool, applies_to_fixed);
  FIELD(bool, removal_requires_approval);
  FIELD(std::string, created_at);
};

inline constexpr db::Table<OrderCharge> order_charges{"order_charges"};

struct Discount {
  RECORD(Discount);
  FIELD(std::string, id);
  FIELD(std::string, order_id);
  FIELD(std::optional<std::string>, order_item_id);
  FIELD(DiscountKind, kind);
  FIELD(i64, value);
  FIELD(i64, amount_minor);
  FIELD(Approved, approval, flatten);
  FIELD(std::string, created_at);
};

inline constexpr db::Table<Discount> discounts{"discounts"};

/// A line taken off the bill: given away, or voided.
struct LineTakenOff {
  RECORD(LineTakenOff);
  FIELD(std::string, id);
  FIELD(std::string, order_item_id);
  FIELD(i64, amount_minor);
  FIELD(Approved, approval, flatten);
  FIELD(std::string, created_at);
};

inline constexpr db::Table<LineTakenOff> comps{"comps"};

/// A void is stored as a comp is, beside whether the kitchen had been sent the dish.
struct WhetherFired {
  RECORD(WhetherFired);
  FIELD(bool, was_fired);
};

inline constexpr db::Table<LineTakenOff, WhetherFired> voids{"voids"};

struct WriteOff {
  RECORD(WriteOff);
  FIELD(std::string, id);
  FIELD(std::string, order_id);
  FIELD(std::string, business_date);
  FIELD(i64, amount_minor);
  FIELD(Approved, approval, flatten);
  FIELD(std::string, created_at);
};

inline constexpr db::Table<WriteOff> write_offs{"write_offs"};

/// What the lines of the orders that are no longer open come to, item by item and day by day. It holds what
/// the goods cost, so a kiosk gets none of it.
struct ItemTally {
  RECORD(ItemTally, cost);
  FIELD(std::string, business_date);
  FIELD(std::string, brand);
  FIELD(std::string, catalog_item_id);
  FIELD(std::string, channel);
  FIELD(std::string, daypart, "Empty for none.");
  FIELD(std::string, customer_group_id, "Empty for none.");
  FIELD(std::string, platform, "Empty for none.");
  FIELD(i64, unrated_net_minor, "The net of each line with a cost and no rate of its own; 0 for the others.");
  FIELD(i64, lines);
  FIELD(i64, sold_lines);
  FIELD(i64, qty);
  FIELD(i64, qty_milli);
  FIELD(i64, gross_minor);
  FIELD(i64, discount_minor);
  FIELD(i64, cost_minor);
  FIELD(i64, costed_net_minor);
  FIELD(i64, costed_lines);
  FIELD(i64, uncosted_lines);
  FIELD(std::string, newest_at);
  FIELD(std::string, name);
  FIELD(std::optional<std::string>, measure);
  FIELD(
      i64, order_discount_share_minor, lenient_column,
      "The sold lines' shares of what was taken off their orders as a whole; none where an older build kept "
      "the row, which reads as 0.");
};

inline constexpr db::Table<ItemTally> item_tallies{"item_tallies"};

/// What the orders that are no longer open add to the totals of each business date.
struct DayTally {
  RECORD(DayTally);
  FIELD(std::string, business_date);
  FIELD(i64, orders, "Of the date, whatever their status.");
  FIELD(i64, tenders, "Of the date.");
  FIELD(i64, gross_minor);
  FIELD(i64, closed_total_minor);
  FIELD(i64, orders_closed);
  FIELD(i64, orders_voided);
  FIELD(i64, guests);
  FIELD(i64, discounts_minor);
  FIELD(i64, comps_minor);
  FIELD(i64, voids_minor);
  FIELD(i64, tips_minor);
  FIELD(i64, charges_minor);
};

inline constexpr db::Table<DayTally> day_tallies{"day_tallies"};

/// What the orders that are no longer open add to each person's sales of each business date.
struct StaffTally {
  RECORD(StaffTally);
  FIELD(std::string, business_date);
  FIELD(std::string, staff_id);
  FIELD(i64, served, "Orders that the person served, whatever their status.");
  FIELD(i64, orders, "Of those, the ones that stand for a party of their own.");
  FIELD(i64, tendered, "Orders served that have a tender.");
  FIELD(i64, acts, "Discounts, comps and voids that the person gave or approved.");
  FIELD(i64, revenue_minor);
  FIELD(i64, guests);
  FIELD(i64, tips_minor);
  FIELD(StaffReductions, reductions, flatten);
};

inline constexpr db::Table<StaffTally> staff_tallies{"staff_tallies"};

/// What the orders that are no longer open add to the revenue of each business date, brand, channel and
/// platform. An order whose discount as a whole is shared out over the lines of several brands has a row of
/// its own, with its brand empty, that only counts its lines.
struct RevenueTally {
  RECORD(RevenueTally);
  FIELD(std::string, business_date);
  FIELD(std::string, brand);
  FIELD(std::string, channel);
  FIELD(std::string, platform, "Empty for none.");
  FIELD(std::string, spread_order_id, "Empty but on the row of such an order.");
  FIELD(i64, lines);
  FIELD(i64, line_total_minor);
  FIELD(i64, gross_minor);
};

inline constexpr db::Table<RevenueTally> revenue_tallies{"revenue_tallies"};

/// What the orders that are no longer open sold of each item through each platform on each business date.
struct PlatformItemTally {
  RECORD(PlatformItemTally);
  FIELD(std::string, business_date);
  FIELD(std::string, platform);
  FIELD(std::string, brand);
  FIELD(std::string, catalog_item_id);
  FIELD(i64, lines);
  FIELD(i64, qty);
  FIELD(i64, qty_milli);
  FIELD(i64, gross_minor);
};

inline constexpr db::Table<PlatformItemTally> platform_item_tallies{"platform_item_tallies"};

/// How far the filling of the tallies of a venue that kept none has come.
struct TallyFill {
  RECORD(TallyFill);
  FIELD(i64, id, "Always 1.");
  FIELD(std::string, filled_from, "The tallies hold every order of the business dates from this one on.");
  FIELD(std::string, filling_from, "The dates after this one, up to filling_to, are being filled.");
  FIELD(std::string, filling_to, "What filled_from was when they began; none are if it is no longer.");
  FIELD(i64, tallies_filled, "How many tallies of those dates are filled, the items' first.");
};

inline constexpr db::Table<TallyFill> tally_fills{"tally_fills"};

/// An order whose figures the tallies do not hold, though it is no longer open or was not when it changed.
struct OrderToTally {
  RECORD(OrderToTally);
  FIELD(std::string, order_id, "The order.");
  FIELD(std::string, business_date, "The order's when it was named.");
};

inline constexpr db::Table<OrderToTally> orders_to_tally{"orders_to_tally"};

}  // namespace tessaron::projection::stored
