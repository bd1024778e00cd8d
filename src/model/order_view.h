/*
 * Gathers one order with its lines, discounts, charges and payments, so that a screen or a receipt
 * can be drawn from a single answer. The lists follow different rules: lines and charges keep
 * their voided or removed entries, while discounts hold only those still in force. Adding up the
 * lists without regard to status therefore does not give the total, which comes ready in
 * `total_minor`. Names, groups and currency are as stamped on the order, not as they stand today.
 */
#pragma once

#include "json/record.h"
#include "model/charge_view.h"
#include "model/line_view.h"
#include "model/sale.h"
#include "model/tender.h"

/// One order in full, as the screens and the receipt show it.
namespace tessaron {

/// A discount that staff gave and have not taken back, on one line (`order_item_id`) or on the whole order
/// (null). `value` is as it was given, in basis points or minor units by `kind`; `amount_minor` is what it
/// takes off, fixed when it was given. The front end reads the keys alone.
struct DiscountView {
  RECORD(DiscountView);
  FIELD(std::string, id);
  // Matches the `id` of an `OrderItemView` in the same order.
  FIELD(std::optional<std::string>, order_item_id);
  FIELD(DiscountKind, kind);
  // For display, not for working out the sum again: 1000 basis points given on 4000 take off 400,
  // and `amount_minor` stays 400 even if the order grows afterwards.
  FIELD(i64, value);
  FIELD(i64, amount_minor);
  FIELD(std::string, reason);
};

/// One order with its lines, discounts, charges and payments. Described to the front end by its fields only.
struct OrderView {
  RECORD(OrderView);
  FIELD(std::string, id, "The order's id.");
  FIELD(std::optional<std::string>, parent_order_id, "The order this one was split off; null otherwise.");
  // Set together with `parent_order_id`; the number before the dash is the daily order number.
  FIELD(std::optional<i64>, order_number_suffix, "Its place among its siblings, printed as in 42-1.");
  FIELD(std::string, business_date, "The business date it belongs to, as %Y-%m-%d.");
  FIELD(std::optional<i64>, order_number,
        "The daily pickup number. Null on a platform order, which goes by `tabName`.");
  FIELD(std::optional<i64>, receipt_number, "Null until the order closes under an active series.");
  FIELD(std::optional<std::string>, receipt_series, "Printed in front of the receipt number.");
  FIELD(OrderKind, order_type, "dine_in, take_away or delivery.");
  FIELD(Channel, channel, "dine_in, takeaway, delivery, bar or other: not the spelling of `orderType`.");
  FIELD(std::optional<std::string>, brand,
        "Null when it came through a listing of several brands: then the lines carry the brands.");
  FIELD(std::optional<std::string>, table_id, "The table it is at; null when none.");
  FIELD(std::optional<std::string>, tab_name, "The tab's name; on a platform order, the platform's code.");
  FIELD(OrderStatus, status, "open, closed, voided, written_off, split or unsplit.");
  FIELD(OrderSource, source, "pos, platform or online.");
  FIELD(std::optional<std::string>, platform, "The delivery platform it came through.");
  FIELD(std::optional<std::string>, platform_venue_id,
        "The listing it came through, which decides how its documents print.");
  FIELD(std::optional<std::string>, external_ref, "The bridge's id of an order from outside.");
  FIELD(std::string, opened_by_staff_id, "Who opened it.");
  // Has a value even when the order was never handed over, so it needs no fallback on the screen.
  FIELD(std::string, served_by_staff_id, "Whoever it was last handed to, or else whoever opened it.");
  FIELD(std::optional<std::string>, closed_by_staff_id, "Who closed or wrote it off; null while it is open.");
  FIELD(std::string, opened_at, "When it was opened.");
  FIELD(std::optional<std::string>, closed_at, "When it was closed or written off; null while it is open.");
  FIELD(std::optional<i64>, guest_count, "The number of guests, when one was given.");
  FIELD(std::optional<std::string>, note, "The staff's note.");
  FIELD(std::optional<std::string>, customer_note, "A platform customer's own words.");
  FIELD(std::optional<std::string>, age_verified_at, "The latest age check. Null makes the till ask.");
  FIELD(std::optional<std::string>, age_verified_method, "How that check was made.");
  // Compare it with the age that an item asks for: a check that cleared 16 does not cover an item
  // for 18.
  FIELD(std::optional<i64>, age_verified_min, "The age it cleared.");
  FIELD(std::optional<std::string>, age_verified_by_staff_id, "Who made it.");
  FIELD(std::optional<std::string>, customer_id, "The customer attached; null is the anonymous order.");
  FIELD(std::optional<std::string>, customer_display_name, "As it was when the customer was attached.");
  FIELD(bool, customer_vat_exempt, defaulted, "The attached customer pays no VAT; false with none attached.");
  FIELD(std::optional<std::string>, customer_group_id, sparse, "As it was when the customer was attached.");
  FIELD(std::optional<std::string>, price_list_id, sparse, "Absent means base prices.");
  // With lines of 3000 and 1200, the second voided, a discount of 300 and a charge of 270, the
  // total is 3000 - 300 + 270 = 2970.
  FIELD(i64, total_minor, "Live lines, less live discounts, plus live charges.");
  FIELD(i64, paid_minor, "The tenders, net of change and of cash rounding.");
  // May differ from the total less what is paid: with 1972 left and cash rounded to the nearest
  // ten, it is 1970. Use it for cash alone, as the rounding does not apply to other payments.
  FIELD(i64, cash_due_minor, "The cash that would settle the rest now, rounded as the venue rounds.");
  // Check the status of a line before adding up its `line_total_minor`, which is also the amount
  // before discounts.
  FIELD(std::vector<OrderItemView>, items, "Every line, whatever its status, in the order entered.");
  FIELD(std::vector<DiscountView>, discounts, "The discounts not taken back, in the order given.");
  // Skip the removed ones when adding up, as `total_minor` counts only live charges.
  FIELD(std::vector<OrderChargeView>, charges, "A removed charge stays listed, so that it shows struck out.");
  FIELD(std::vector<TenderView>, tenders, "The payments, in the order taken.");
  // Null when the order carries no stamp. Putting the venue's present currency in its place could
  // show old amounts in the wrong money.
  FIELD(std::optional<std::string>, currency, "As stamped when the order opened; never derived.");
  FIELD(std::optional<i64>, currency_digits, "The minor-unit digits of `currency`, stamped with it.");
};

}  // namespace tessaron
