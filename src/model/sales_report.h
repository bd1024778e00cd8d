#pragma once

#include "json/record.h"
#include "model/day_summary.h"
#include "model/sale.h"

/// Sales over a range of business dates. A day's revenue, by date, by server and by brand and channel, is the
/// day summary's: the lines after their own discounts and after their shares of what was taken off their
/// orders as a whole. The item rows stay by the item: only the lines' own discounts come off them.
namespace tessaron {

struct MoneyStampRow {
  RECORD(MoneyStampRow, sparse, "A currency that orders were opened in. Amounts in two must not be added.");
  FIELD(std::optional<std::string>, currency);
  FIELD(std::optional<i64>, currency_digits);
  FIELD(i64, orders);
};

struct ReportDayRow {
  RECORD(ReportDayRow,
         "One business date's totals over a range, with the house charges as a figure of their own.");
  FIELD(std::string, business_date);
  FIELD(i64, gross_minor);
  FIELD(i64, closed_total_minor, "What closed orders were billed: the basis of the average check.");
  FIELD(i64, orders_closed);
  FIELD(i64, orders_voided);
  FIELD(i64, guests, "Of the orders that were not voided; 0 where none was recorded.");
  FIELD(Reductions, reductions, flatten);
  FIELD(i64, tips_minor);
  FIELD(i64, charges_minor, "The house charges collected, those of kind `charge` only.");
};

struct ReportRevenueRow {
  RECORD(ReportRevenueRow, "Gross for one business date, brand, channel and platform.");
  FIELD(std::string, business_date);
  FIELD(std::string, brand);
  // Text, not a Channel: the reports take an order's channel as its column holds it.
  FIELD(std::string, channel);
  FIELD(std::optional<std::string>, platform, "Null for the venue's own orders.");
  FIELD(i64, gross_minor);
};

struct ReportPaymentRow {
  RECORD(ReportPaymentRow, "One row of the payment mix, split by the payment option actually used.");
  FIELD(TenderMethod, method);
  FIELD(std::optional<std::string>, platform);
  FIELD(std::optional<std::string>, method_id, "The configured payment method that was tapped.");
  FIELD(i64, amount_minor, "What the venue kept: net of change and refunds, so it can be negative.");
  FIELD(i64, tip_minor);
};

/// The discounts, comps and voids that one person gave, and those of others that they approved. A row of the
/// staff report and the staff's tally of a business date hold it, flattened.
struct StaffReductions {
  RECORD(StaffReductions);
  FIELD(i64, discounts_taken_minor);
  FIELD(i64, discounts_approved_minor);
  FIELD(i64, comps_taken_minor);
  FIELD(i64, comps_approved_minor);
  FIELD(i64, voids_taken_minor);
  FIELD(i64, voids_approved_minor);
};

struct ReportStaffRow {
  RECORD(ReportStaffRow, "Sales count for an order's server; the rest for who did it and who approved it.");
  FIELD(std::string, staff_id);
  FIELD(i64, revenue_minor);
  FIELD(i64, orders);
  FIELD(i64, guests);
  FIELD(i64, tips_minor);
  FIELD(StaffReductions, reductions, flatten);
};

struct ReportItemRow {
  RECORD(ReportItemRow, "An item's sales on one channel, daypart, customer group and platform.");
  FIELD(std::string, brand);
  FIELD(std::string, catalog_item_id);
  FIELD(std::string, name);
  // Text, not a Channel: the reports take an order's channel as its column holds it.
  FIELD(std::string, channel, "A filter: the front end adds one dish's rows together after filtering.");
  FIELD(std::optional<std::string>, daypart);
  FIELD(std::optional<std::string>, customer_group_id,
        "As attached to the order. An id only: the front end names it from `customers.groups`.");
  FIELD(std::optional<std::string>, platform, "Null for an order that the venue took itself.");
  FIELD(i64, qty, "A weighed sale counts as one.");
  FIELD(i64, qty_milli, "`qty` × 1000 for an item sold by the piece.");
  FIELD(std::optional<std::string>, measure, "That of the latest line; null when every line was a piece.");
  FIELD(i64, gross_minor);
  FIELD(i64, discount_minor,
        "The lines' own discounts, and their shares of what was taken off their orders as a whole.");
  FIELD(i64, net_minor);
  FIELD(i64, cost_minor, "As it stood when the orders closed.");
  FIELD(i64, costed_net_minor, "The net of the lines that have a cost, without VAT.");
  FIELD(i64, costed_lines, "Lines whose close recorded a cost.");
  FIELD(i64, uncosted_lines, "Closed while costing was on, but without a cost.");
  FIELD(i64, returned_qty_milli, "Returns count on the day that the goods came back.");
  FIELD(i64, returned_net_minor, "After item discounts, by the share returned, rounded half up.");
  FIELD(i64, returned_costed_net_minor, "Without VAT, of costed lines only: the margin's base.");
  FIELD(i64, returned_cost_minor, "Only of what went back on the shelf.");
};

struct ReportItemDayRow {
  RECORD(ReportItemDayRow, "One dish's sales on one business date, channel and daypart.");
  FIELD(std::string, business_date);
  // Text, not a Channel: the reports take an order's channel as its column holds it.
  FIELD(std::string, channel);
  FIELD(std::optional<std::string>, daypart,
        "As stamped when the line was added; null where there was none then.");
  FIELD(i64, qty);
  FIELD(i64, qty_milli, "Read as `qtyMilli` and `measure` of `ReportItemRow`.");
  FIELD(std::optional<std::string>, measure);
  FIELD(i64, gross_minor);
  FIELD(i64, discount_minor, "Read as `discountMinor` of `ReportItemRow`.");
};

}  // namespace tessaron
