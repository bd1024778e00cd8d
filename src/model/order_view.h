#pragma once

#include "json/record.h"
#include "model/charge_view.h"
#include "model/line_view.h"
#include "model/tender.h"

/// One order in full, as the screens and the receipt show it.
namespace tessaron {

struct DiscountView {
  RECORD(DiscountView, "A discount that staff gave and have not taken back.");
  FIELD(std::string, id);
  FIELD(std::optional<std::string>, order_item_id, "Null for a discount on the whole order.");
  FIELD(std::string, kind, "\"percent\" or \"amount\".");
  FIELD(i64, value, "Basis points or minor units, by `kind`.");
  FIELD(i64, amount_minor, "What it takes off, fixed when it was given.");
  FIELD(std::string, reason);
};

struct OrderView {
  RECORD(OrderView, "One order with its lines, discounts, charges and payments.");
  FIELD(std::string, id);
  FIELD(std::optional<std::string>, parent_order_id, "The order this one was split off.");
  FIELD(std::optional<i64>, order_number_suffix, "Its place among its siblings, printed as in 42-1.");
  FIELD(std::string, business_date);
  FIELD(std::optional<i64>, order_number, "The daily pickup number. A platform order goes by `tabName`.");
  FIELD(std::optional<i64>, receipt_number, "Null until the order closes under an active series.");
  FIELD(std::optional<std::string>, receipt_series, "Printed in front of the receipt number.");
  FIELD(std::string, order_type);
  FIELD(std::string, channel);
  FIELD(std::optional<std::string>, brand, "Null when it came through a listing of several brands.");
  FIELD(std::optional<std::string>, table_id);
  FIELD(std::optional<std::string>, tab_name);
  FIELD(std::string, status, "open, closed, voided, written_off, split or unsplit.");
  FIELD(std::string, source, "pos, platform or online.");
  FIELD(std::optional<std::string>, platform, "The delivery platform it came through.");
  FIELD(std::optional<std::string>, platform_venue_id, "The listing it came through.");
  FIELD(std::optional<std::string>, external_ref, "The bridge's id of an order from outside.");
  FIELD(std::string, opened_by_staff_id);
  FIELD(std::string, served_by_staff_id, "Whoever it was last handed to, or else whoever opened it.");
  FIELD(std::optional<std::string>, closed_by_staff_id);
  FIELD(std::string, opened_at);
  FIELD(std::optional<std::string>, closed_at);
  FIELD(std::optional<i64>, guest_count);
  FIELD(std::optional<std::string>, note, "The staff's note.");
  FIELD(std::optional<std::string>, customer_note, "A platform customer's own words.");
  FIELD(std::optional<std::string>, age_verified_at, "The latest age check. Null makes the till ask.");
  FIELD(std::optional<std::string>, age_verified_method);
  FIELD(std::optional<i64>, age_verified_min);
  FIELD(std::optional<std::string>, age_verified_by_staff_id);
  FIELD(std::optional<std::string>, customer_id);
  FIELD(std::optional<std::string>, customer_display_name, "As it was when the customer was attached.");
  FIELD(bool, customer_vat_exempt, defaulted);
  FIELD(std::optional<std::string>, customer_group_id, sparse, "As it was when the customer was attached.");
  FIELD(std::optional<std::string>, price_list_id, sparse, "Absent means base prices.");
  FIELD(i64, total_minor, "Live lines, less live discounts, plus live charges.");
  FIELD(i64, paid_minor, "The tenders, net of change and of cash rounding.");
  FIELD(i64, cash_due_minor, "The cash that would settle the rest now, rounded as the venue rounds.");
  FIELD(std::vector<OrderItemView>, items, "Every line, whatever its status.");
  FIELD(std::vector<DiscountView>, discounts);
  FIELD(std::vector<OrderChargeView>, charges, "A removed charge stays listed, so that it shows struck out.");
  FIELD(std::vector<TenderView>, tenders);
  FIELD(std::optional<std::string>, currency, "As stamped when the order opened; never derived.");
  FIELD(std::optional<i64>, currency_digits);
};

}  // namespace tessaron
