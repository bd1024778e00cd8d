/*
 * Defines how customers are changed and shown. Each change has two shapes: a request, and an event
 * that records what happened and adds the id of the staff member behind it. Creating, updating and
 * viewing share one set of editable fields, so a field added there reaches all three. Archiving is
 * a change of its own and leaves those fields alone. The views serve a list page and a summary of
 * one customer's orders and bookings.
 */
#pragma once

#include "json/record.h"

/// The registry of people and companies that the venue knows by name.
namespace tessaron {

// Because an update replaces the whole set, an editor must send back the values it did not touch.
// A new field has to be optional or have a default if records stored before it are still to be
// read.
struct CustomerFields {
  RECORD(CustomerFields, sparse,
         "All that can be edited of a customer. `kind` is individual or company and never changes; "
         "`vatTreatment` exempt zeroes the VAT of their orders.");
  // Text, not a CustomerKind: the handler refuses another word in the venue's own.
  FIELD(std::string, kind, "individual or company.");
  FIELD(std::optional<std::string>, country, "ISO 3166-1 alpha-2.");
  FIELD(std::optional<std::string>, group_id, "One of the venue's customer groups; membership only.");
  FIELD(std::string, display_name, "The one detail that must be filled in.");
  FIELD(std::optional<std::string>, legal_name, "As the country's own registry holds it.");
  FIELD(std::optional<std::string>, legal_name_intl, "In Latin script.");
  FIELD(std::optional<std::string>, id_number, contact, "A personal number or a company's tax number.");
  FIELD(std::optional<std::string>, vat_number, "With its country prefix.");
  // A text rather than a flag: absence itself means the standard treatment, so code should compare
  // with "exempt" and not merely test for presence.
  FIELD(std::optional<std::string>, vat_treatment, "Absent for the standard treatment; exempt.");
  // Three states: yes, no, and absent when nobody has said. Do not read absent as no.
  FIELD(std::optional<std::string>, vat_payer, "yes or no; it never changes what the till charges.");
  FIELD(std::optional<std::string>, phone, contact, "The customer's phone number.");
  FIELD(std::optional<std::string>, email, contact, "The customer's e-mail address.");
  FIELD(std::optional<std::string>, address, contact, "As one text.");
  FIELD(std::optional<std::string>, contact_person, contact, "Whom to ask for.");
  FIELD(std::optional<std::string>, contact_phone, contact, "That person's phone number.");
  FIELD(std::optional<std::string>, note, "A free note.");
  FIELD(std::optional<std::string>, birth_date, contact, "YYYY-MM-DD.");
};

// Has no customer id, since none exists yet; the id first appears in the event below.
struct CustomerCreatePayload {
  static constexpr std::string_view type = "customer.create";
  RECORD(CustomerCreatePayload, strict, "Adds a customer to the registry.");
  FIELD(CustomerFields, fields);
};

struct CustomerCreatedPayload {
  static constexpr std::string_view type = "customer.created";
  RECORD(CustomerCreatedPayload, personal, "A customer was added.");
  FIELD(std::string, customer_id);
  FIELD(CustomerFields, fields);
  FIELD(std::string, created_by_staff_id);
};

// Sending only a display name and a note therefore also wipes the phone, the address and the other
// optional details.
struct CustomerUpdatePayload {
  static constexpr std::string_view type = "customer.update";
  RECORD(CustomerUpdatePayload, strict, "Replaces every field of a customer: what is left out is cleared.");
  FIELD(std::string, customer_id);
  FIELD(CustomerFields, fields);
};

struct CustomerUpdatedPayload {
  static constexpr std::string_view type = "customer.updated";
  RECORD(CustomerUpdatedPayload, personal, "A customer has new fields.");
  FIELD(std::string, customer_id);
  FIELD(CustomerFields, fields);
  FIELD(std::string, updated_by_staff_id);
};

// `archived` states the wanted result and does not toggle, so repeating a request asks for the
// same state again.
struct CustomerArchivePayload {
  static constexpr std::string_view type = "customer.archive";
  RECORD(CustomerArchivePayload, strict, "Archives a customer, or restores one.");
  FIELD(std::string, customer_id);
  FIELD(bool, archived);
};

// Restoring is recorded under this type too, so a reader must look at `archived` and not go by the
// type's name.
struct CustomerArchivedPayload {
  static constexpr std::string_view type = "customer.archived";
  RECORD(CustomerArchivedPayload, personal, "A customer was archived or restored.");
  FIELD(std::string, customer_id);
  FIELD(bool, archived);
  FIELD(std::string, archived_by_staff_id);
};

struct CustomerView {
  RECORD(CustomerView, "One customer of the registry.");
  // The column is called `id`, while the field keeps the longer name that the payloads use.
  FIELD(std::string, customer_id, column("id"));
  // Spans many values, so no single column stands for it.
  FIELD(CustomerFields, fields, no_column);
  FIELD(bool, archived);
  FIELD(std::string, created_at);
  FIELD(std::string, updated_at);
};

// With 120 matches and pages of 50, the third page has 20 items and `total` is still 120. Do not
// take the length of `items` for the number of matches.
struct CustomerListView {
  RECORD(CustomerListView, "One page of the registry; `total` counts every match, whatever the page.");
  FIELD(std::vector<CustomerView>, items, "This page, in the list's order.");
  FIELD(u32, total, "Every customer that matches, whatever the page: a screen states its scope from it.");
};

// With two orders open, five closed and one voided, the counts are 2 and 5, and the voided order
// shows in neither.
struct CustomerActivityView {
  RECORD(CustomerActivityView,
         "A customer's orders and bookings, counted when asked. An upcoming booking reads as the latest.");
  FIELD(u32, orders_open, "Orders still open.");
  FIELD(u32, orders_closed, "Orders closed. Voided ones are no visit and count in neither.");
  // A close takes precedence over a later opening: if one order closed on Monday and another was
  // opened on Tuesday and is still open, this gives Monday's close.
  FIELD(std::optional<std::string>, last_order_at,
        "The latest close, or while none has closed the latest opening; null when they never ordered.");
  // Includes the two counts below, so adding the three would count bookings twice: of 10 made,
  // with 2 cancelled and 1 no-show, 7 are left.
  FIELD(u32, reservations_made, "Every booking that names them, whatever became of it.");
  FIELD(u32, reservations_cancelled, "Of those, the cancelled.");
  FIELD(u32, reservations_no_show, "Of those, the ones nobody came to.");
  // Can lie in the future, so it is no proof of a past visit.
  FIELD(std::optional<std::string>, last_reservation_at,
        "The start of the latest booking, upcoming ones included; null when none.");
};

}  // namespace tessaron
