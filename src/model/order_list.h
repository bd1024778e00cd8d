/*
 * Gives the lists and searches of orders one flat row each, with counts and sums in place of the
 * lines, discounts and payments themselves. A search returns the same rows with a flag for results
 * cut short, so one display can serve both. Whoever needs the parts behind a sum must fetch the
 * order in full.
 */
#pragma once

#include "json/record.h"
#include "model/sale.h"

/// Orders by the row: light enough for a list that refreshes often.
namespace tessaron {

struct OrderListRow {
  RECORD(OrderListRow,
         "One row of the orders list, light enough to refresh often. `get_order` has the full detail.");
  FIELD(std::string, id);
  FIELD(std::optional<std::string>, parent_order_id);
  FIELD(std::optional<i64>, order_number_suffix);
  FIELD(std::string, business_date);
  FIELD(std::optional<i64>, order_number, "Null on a platform row, which leads with the code in `tabName`.");
  FIELD(std::optional<i64>, receipt_number,
        "With `receiptSeries` in front, as on the guest's paper. Null until the order closes under an active "
        "series.");
  FIELD(std::optional<std::string>, receipt_series);
  FIELD(OrderKind, order_type);
  FIELD(Channel, channel);
  FIELD(std::optional<std::string>, brand, "Null when it came through a listing of several brands.");
  FIELD(std::optional<std::string>, table_id);
  FIELD(std::optional<std::string>, tab_name);
  FIELD(OrderStatus, status);
  FIELD(OrderSource, source, "pos, platform or online.");
  FIELD(std::string, opened_at);
  // A close before the tickets were ready means that the guest paid first; a close after that, a
  // handover.
  FIELD(std::optional<std::string>, closed_at,
        "Set once it closes; against the tickets' ready times it tells a handover from a pay-first close.");
  FIELD(i64, item_count);
  FIELD(i64, total_minor);
  // A guest who hands over 5000 for an order of 4750 and gets 250 back has paid 4750.
  FIELD(i64, paid_minor, "The tenders, net of change and of cash rounding.");
  FIELD(i64, comp_minor, "What was given away.");
  FIELD(i64, refunded_minor, "What was refunded against its tenders.");
  // Read the two together: 3 expected and 1 missing means that two tenders have their number.
  // Missing can't exceed expected, and 0 missing says little unless something was expected.
  FIELD(i64, fiscal_expected,
        "Tenders that the fiscal mode they were taken under gives a receipt number (all keyed in by hand, on "
        "a device what it rings), and in `fiscalMissing` those of them without one. "
        "Counts, not a verdict: zero expected means that nothing was ever owed.");
  FIELD(i64, fiscal_missing);
  FIELD(std::optional<i64>, guest_count);
  FIELD(std::string, served_by_staff_id, "Whoever it was last handed to, or else whoever opened it.");
  FIELD(std::optional<std::string>, platform, "The delivery platform it came through.");
  FIELD(std::optional<std::string>, customer_display_name, "As it was when the customer was attached.");
  FIELD(bool, customer_vat_exempt, defaulted, "It sells without VAT, as stamped on the order.");
  FIELD(std::optional<std::string>, bridge_venue_id, optional_tail, "The listing it came through.");
};

struct OrderSearchResult {
  RECORD(OrderSearchResult, "The orders that a search found, newest first.");
  FIELD(std::vector<OrderListRow>, rows);
  // Without it a cut list would pass for the full answer, and an order outside it would seem not
  // to exist.
  FIELD(bool, truncated, "More orders matched than were returned; the screen must say so.");
};

}  // namespace tessaron
