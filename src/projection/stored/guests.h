#pragma once

#include "db/table.h"
#include "model/external_picking.h"
#include "model/reservation_resource.h"

/// The rows of bookings and of orders from delivery platforms, as the events that make them write them.
/// `db/schema/guests.cpp` has the tables.
namespace tessaron::projection::stored {

/// A table or a member of staff that a booking claims, stored as the booking shows it.
struct OfReservation {
  RECORD(OfReservation);
  FIELD(std::string, reservation_id);
};

inline constexpr db::Table<ReservationResource, OfReservation> reservation_resources{"reservation_resources"};

/// An order as the platform sent it, before anybody decided on it.
struct ExternalOrder {
  RECORD(ExternalOrder, personal, kitchen);
  FIELD(std::string, id);
  FIELD(std::string, platform);
  FIELD(std::optional<std::string>, display_code);
  FIELD(std::optional<std::string>, brand);
  FIELD(std::string, status);
  FIELD(std::optional<std::string>, accept_deadline);
  FIELD(std::optional<std::string>, scheduled_for);
  FIELD(std::string, payment_type);
  FIELD(std::optional<std::string>, customer_name);
  FIELD(std::optional<std::string>, customer_phone, contact);
  FIELD(std::optional<std::string>, customer_note);
  FIELD(i64, total_minor);
  FIELD(std::string, payload);
  FIELD(std::optional<std::string>, bridge_venue_id);
  FIELD(std::string, received_at);
  FIELD(std::string, updated_at);
};

inline constexpr db::Table<ExternalOrder> external_orders{"external_orders"};

/// Who picks a shop order. Claiming it leaves what is in the bag as it was.
struct PickClaim {
  RECORD(PickClaim);
  FIELD(std::string, external_order_id);
  FIELD(std::string, picker_staff_id);
  FIELD(std::string, picker_device_id);
  FIELD(std::string, claimed_at);
  FIELD(std::string, updated_at);
};

inline constexpr db::Table<PickClaim> pick_claims{"external_order_picking"};

/// What is in the bag so far. Filling it leaves who picks it as it was.
struct PickedBag {
  RECORD(PickedBag);
  FIELD(std::string, external_order_id);
  FIELD(std::vector<ExternalPickCount>, packed);
  FIELD(std::vector<std::string>, unavailable);
  FIELD(std::vector<ExternalPickReplacement>, replacements);
  FIELD(std::string, updated_at);
};

inline constexpr db::Table<PickedBag> picked_bags{"external_order_picking"};

}  // namespace tessaron::projection::stored
