#pragma once

#include "db/table.h"

/// The rows of the customer registry and of bookings, as the events that make them write them.
/// `db/schema/guests.cpp` has the tables. What tells a person apart is marked `personal`, so that the LAN
/// knows it for what it is wherever the rows travel.
namespace tessaron::projection::stored {

/// A customer as an edit leaves it: every field that the registry edits, and when it last changed.
struct CustomerRow {
  RECORD(CustomerRow, personal);
  FIELD(std::string, id);
  FIELD(std::string, kind);
  FIELD(std::optional<std::string>, country);
  FIELD(std::optional<std::string>, group_id);
  FIELD(std::string, display_name, personal);
  FIELD(std::optional<std::string>, legal_name, personal);
  FIELD(std::optional<std::string>, legal_name_intl, personal);
  FIELD(std::optional<std::string>, id_number, personal, contact);
  FIELD(std::optional<std::string>, vat_number, personal);
  FIELD(std::string, vat_treatment);
  FIELD(std::optional<std::string>, vat_payer);
  FIELD(std::optional<std::string>, phone, personal, contact);
  FIELD(std::optional<std::string>, phone_digits, personal, contact);
  FIELD(std::optional<std::string>, email, personal, contact);
  FIELD(std::optional<std::string>, address, personal, contact);
  FIELD(std::optional<std::string>, contact_person, personal, contact);
  FIELD(std::optional<std::string>, contact_phone, personal, contact);
  FIELD(std::optional<std::string>, note, personal);
  FIELD(std::optional<std::string>, birth_date, personal, contact);
  FIELD(std::string, updated_at);
};

/// What a customer's first row holds besides.
struct CustomerAdded {
  RECORD(CustomerAdded);
  FIELD(bool, archived);
  FIELD(std::string, created_at);
};

inline constexpr db::Table<CustomerRow, CustomerAdded> customers{"customers"};
inline constexpr db::Table<CustomerRow> customer_edits{"customers"};

/// A booking as an edit leaves it.
struct ReservationRow {
  RECORD(ReservationRow, personal);
  FIELD(std::string, id);
  FIELD(std::string, party_name, personal);
  FIELD(std::optional<std::string>, customer_id, personal);
  FIELD(std::optional<std::string>, customer_display_name, personal);
  FIELD(std::optional<std::string>, customer_phone, personal, contact);
  FIELD(std::optional<std::string>, phone, personal, contact);
  FIELD(std::optional<i64>, party_size);
  FIELD(std::string, starts_at);
  FIELD(i64, duration_min);
  FIELD(std::optional<std::string>, note, personal);
  FIELD(std::optional<i64>, deposit_minor);
  FIELD(std::optional<std::string>, deposit_note, personal);
  FIELD(std::string, updated_at);
};

/// What a booking's first row holds besides: it is booked, seated on no order yet, and someone took it.
struct ReservationAdded {
  RECORD(ReservationAdded);
  FIELD(std::string, status);
  FIELD(std::optional<std::string>, order_id);
  FIELD(std::string, created_by_staff_id);
  FIELD(std::string, created_at);
};

inline constexpr db::Table<ReservationRow, ReservationAdded> reservations{"reservations"};
inline constexpr db::Table<ReservationRow> reservation_edits{"reservations"};

}  // namespace tessaron::projection::stored
