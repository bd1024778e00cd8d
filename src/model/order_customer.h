/*
 * Carries the change of an order's customer and what follows from it. The commands hold ids alone;
 * the events hold the results, namely the customer's details, the price list chosen anew and the
 * lines with a changed VAT rate. Clearing mirrors assigning, so both events carry the same price
 * list and line fields.
 */
#pragma once

#include "model/order_stamp.h"

/// Attaching a customer to an order. The event copies who the customer is, so that a later edit of the
/// customer changes no order.
namespace tessaron {

struct OrderAssignCustomerPayload {
  static constexpr std::string_view type = "order.assign_customer";
  RECORD(OrderAssignCustomerPayload, strict);
  FIELD(std::string, order_id);
  FIELD(std::string, customer_id);
};

struct OrderClearCustomerPayload {
  static constexpr std::string_view type = "order.clear_customer";
  RECORD(OrderClearCustomerPayload, strict);
  FIELD(std::string, order_id);
};

struct OrderCustomerAssignedPayload {
  static constexpr std::string_view type = "order.customer_assigned";
  RECORD(OrderCustomerAssignedPayload, sparse);
  FIELD(std::string, customer_id, personal);
  // Text, as the customer's own fields hold it.
  FIELD(std::string, kind, "\"individual\" or \"company\".");
  FIELD(std::optional<std::string>, group_id, personal);
  FIELD(std::string, display_name, personal);
  FIELD(std::optional<std::string>, legal_name, personal);
  FIELD(std::optional<std::string>, legal_name_intl, personal);
  FIELD(std::optional<std::string>, id_number, personal, contact);
  FIELD(bool, vat_exempt, defaulted);
  // Read the flag before the id. False leaves the price list as it was; true with an id selects
  // that list; true without one means base prices.
  FIELD(bool, price_list_reselected, defaulted, "The order's price list is now `priceListId`, or none.");
  FIELD(std::optional<std::string>, price_list_id);
  // For an exempt customer, a line at 2000 basis points is listed with `vatBp` 0 and
  // `vatBpNatural` 2000.
  FIELD(std::vector<RestampedLine>, restamped_lines, defaulted, omit_empty,
        "The lines whose VAT rate changed.");
  FIELD(std::string, assigned_by_staff_id);
};

struct OrderCustomerClearedPayload {
  static constexpr std::string_view type = "order.customer_cleared";
  RECORD(OrderCustomerClearedPayload, sparse);
  // Named here because the order itself has no customer once this is applied.
  FIELD(std::string, customer_id, personal, "The customer that the order had.");
  FIELD(bool, price_list_reselected, defaulted, "The order's price list is now `priceListId`, or none.");
  FIELD(std::optional<std::string>, price_list_id);
  // A line whose own rate was 2000 returns to 2000; one that follows the venue's rate comes back
  // with `vatBp` absent, not 0.
  FIELD(std::vector<RestampedLine>, restamped_lines, defaulted, omit_empty,
        "The lines back at their own VAT rate.");
  FIELD(std::string, cleared_by_staff_id);
};

}  // namespace tessaron
