#pragma once

#include "json/record.h"

/// Orders by the row: light enough for a list that refreshes often.
namespace tessaron {

struct OrderListRow {
  RECORD(OrderListRow, "One row of the orders list. `get_order` has the full detail.");
  FIELD(std::string, id);
  FIELD(std::optional<std::string>, parent_order_id);
  FIELD(std::optional<i64>, order_number_suffix);
  FIELD(std::string, business_date);
  FIELD(std::optional<i64>, order_number, "Null on a platform row, which leads with the code in `tabName`.");
  FIELD(std::optional<i64>, receipt_number, "Null until the order closes under an active series.");
  FIELD(std::optional<std::string>, receipt_series);
  FIELD(std::string, order_type);
  FIELD(std::string, channel);
  FIELD(std::optional<std::string>, brand, "Null when it came through a listing of several brands.");
  FIELD(std::optional<std::string>, table_id);
  FIELD(std::optional<std::string>, tab_name);
  FIELD(std::string, status);
  FIELD(std::string, source, "pos, platform or online.");
  FIELD(std::string, opened_at);
  FIELD(std::optional<std::string>, closed_at);
  FIELD(i64, item_count, "Lines that are neither voided nor comped.");
  FIELD(i64, total_minor);
  FIELD(i64, paid_minor, "The tenders, net of change and of cash rounding.");
  FIELD(i64, comp_minor, "What was given away.");
  FIELD(i64, refunded_minor);
  FIELD(i64, fiscal_expected, "Tenders taken under a fiscal mode. Zero means that nothing was ever owed.");
  FIELD(i64, fiscal_missing, "How many of those have no fiscal receipt number.");
  FIELD(std::optional<i64>, guest_count);
  FIELD(std::string, served_by_staff_id, "Whoever it was last handed to, or else whoever opened it.");
  FIELD(std::optional<std::string>, platform, "The delivery platform it came through.");
  FIELD(std::optional<std::string>, customer_display_name, "As it was when the customer was attached.");
  FIELD(bool, customer_vat_exempt, defaulted);
  FIELD(std::optional<std::string>, bridge_venue_id, optional_tail, "The listing it came through.");
};

struct OrderSearchResult {
  RECORD(OrderSearchResult, "The orders that a search found, newest first.");
  FIELD(std::vector<OrderListRow>, rows);
  FIELD(bool, truncated, "More orders matched than were returned; the screen must say so.");
};

}  // namespace tessaron
