#pragma once

#include "json/record.h"

/// The registry of people and companies that the venue knows by name.
namespace tessaron {

struct CustomerFields {
  RECORD(CustomerFields, sparse,
         "All that can be edited of a customer. `kind` is individual or company and never changes; "
         "`vatTreatment` exempt zeroes the VAT of their orders.");
  FIELD(std::string, kind);
  FIELD(std::optional<std::string>, country, "ISO 3166-1 alpha-2.");
  FIELD(std::optional<std::string>, group_id);
  FIELD(std::string, display_name);
  FIELD(std::optional<std::string>, legal_name);
  FIELD(std::optional<std::string>, legal_name_intl, "In Latin script.");
  FIELD(std::optional<std::string>, id_number);
  FIELD(std::optional<std::string>, vat_number);
  FIELD(std::optional<std::string>, vat_treatment);
  FIELD(std::optional<std::string>, vat_payer, "yes or no; it never changes what the till charges.");
  FIELD(std::optional<std::string>, phone);
  FIELD(std::optional<std::string>, email);
  FIELD(std::optional<std::string>, address);
  FIELD(std::optional<std::string>, contact_person);
  FIELD(std::optional<std::string>, contact_phone);
  FIELD(std::optional<std::string>, note);
  FIELD(std::optional<std::string>, birth_date, "YYYY-MM-DD.");
};

struct CustomerCreatePayload {
  static constexpr std::string_view type = "customer.create";
  RECORD(CustomerCreatePayload, strict, "Adds a customer to the registry.");
  FIELD(CustomerFields, fields);
};

struct CustomerCreatedPayload {
  static constexpr std::string_view type = "customer.created";
  RECORD(CustomerCreatedPayload, "A customer was added.");
  FIELD(std::string, customer_id);
  FIELD(CustomerFields, fields);
  FIELD(std::string, created_by_staff_id);
};

struct CustomerUpdatePayload {
  static constexpr std::string_view type = "customer.update";
  RECORD(CustomerUpdatePayload, strict, "Replaces every field of a customer: what is left out is cleared.");
  FIELD(std::string, customer_id);
  FIELD(CustomerFields, fields);
};

struct CustomerUpdatedPayload {
  static constexpr std::string_view type = "customer.updated";
  RECORD(CustomerUpdatedPayload, "A customer has new fields.");
  FIELD(std::string, customer_id);
  FIELD(CustomerFields, fields);
  FIELD(std::string, updated_by_staff_id);
};

struct CustomerArchivePayload {
  static constexpr std::string_view type = "customer.archive";
  RECORD(CustomerArchivePayload, strict, "Archives a customer, or restores one.");
  FIELD(std::string, customer_id);
  FIELD(bool, archived);
};

struct CustomerArchivedPayload {
  static constexpr std::string_view type = "customer.archived";
  RECORD(CustomerArchivedPayload, "A customer was archived or restored.");
  FIELD(std::string, customer_id);
  FIELD(bool, archived);
  FIELD(std::string, archived_by_staff_id);
};

struct CustomerView {
  RECORD(CustomerView, "One customer of the registry.");
  FIELD(std::string, customer_id);
  FIELD(CustomerFields, fields);
  FIELD(bool, archived);
  FIELD(std::string, created_at);
  FIELD(std::string, updated_at);
};

struct CustomerListView {
  RECORD(CustomerListView, "One page of the registry; `total` counts every match, whatever the page.");
  FIELD(std::vector<CustomerView>, items);
  FIELD(u32, total);
};

struct CustomerActivityView {
  RECORD(CustomerActivityView,
         "A customer's orders and bookings, counted when asked. An upcoming booking reads as the latest.");
  FIELD(u32, orders_open);
  FIELD(u32, orders_closed);
  FIELD(std::optional<std::string>, last_order_at);
  FIELD(u32, reservations_made);
  FIELD(u32, reservations_cancelled);
  FIELD(u32, reservations_no_show);
  FIELD(std::optional<std::string>, last_reservation_at);
};

}  // namespace tessaron
