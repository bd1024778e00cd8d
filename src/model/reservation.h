/*
 * Takes a booking through its life by pairs of request and event: created, updated, seated, then
 * completed, cancelled or marked as a no-show. One record of editable fields serves the create and
 * update pairs and the view, so a field added there appears in all of them. The reservation id
 * links each later step to its booking, and the events also name the staff member who acted.
 * Seating ties the booking to an order, whose closing or voiding then moves the booking's status
 * too.
 */
#pragma once

#include "json/record.h"
#include "model/reservation_resource.h"

/// The booking book: a party, a time, and claims on tables or staff.
namespace tessaron {

struct ReservationFields {
  RECORD(ReservationFields, sparse,
         "All that can be edited of a booking. `startsAt` is the venue's wall clock, YYYY-MM-DDTHH:MM; the"
         " engine stamps the customer's name and phone; the deposit is a record only.");
  FIELD(std::string, party_name, "The name it is under; the one detail a person must give.");
  FIELD(std::optional<std::string>, customer_id, "A customer of the registry, when linked.");
  // Requests share this record, so they have room for the name as well, but the one that counts is
  // the engine's, taken from the registry by `customer_id`.
  FIELD(std::optional<std::string>, customer_display_name, "Stamped by the engine from the registry.");
  FIELD(std::optional<std::string>, customer_phone, contact, "Stamped by the engine from the registry.");
  FIELD(std::optional<std::string>, phone, contact, "The callback number.");
  FIELD(std::optional<i64>, party_size, "How many guests.");
  // Text order holds because every part is zero-padded and the largest comes first:
  // 2025-03-09T19:30 sorts before 2025-03-10T08:00. Written as 2025-3-9 it would sort after. The
  // text has no zone or offset, so it gives an instant only together with the venue's time zone.
  FIELD(std::string, starts_at, "YYYY-MM-DDTHH:MM on the venue's clock: text order is time order.");
  // In minutes, counted from `starts_at`: 90 from 19:30 runs to 21:00.
  FIELD(i64, duration_min, "How long it lasts.");
  FIELD(std::optional<std::string>, note, "A free note.");
  FIELD(std::optional<i64>, deposit_minor, "A deposit held as a record only: it moves no money.");
  FIELD(std::optional<std::string>, deposit_note, "A note on the deposit.");
  // `omit_empty` and `defaulted` belong together: the first leaves the key out when there are no
  // claims, and the second lets such a record be read back as an empty list.
  FIELD(std::vector<ReservationResource>, resources, defaulted, omit_empty, no_column,
        "Its claims, by kind and then id; left out when there are none.");
};

struct ReservationCreatePayload {
  static constexpr std::string_view type = "reservation.create";
  RECORD(ReservationCreatePayload, strict, "Takes a booking.");
  FIELD(ReservationFields, fields);
};

struct ReservationCreatedPayload {
  static constexpr std::string_view type = "reservation.created";
  RECORD(ReservationCreatedPayload, personal, "A booking was taken.");
  FIELD(std::string, reservation_id);
  FIELD(ReservationFields, fields);
  FIELD(std::string, created_by_staff_id);
};

struct ReservationUpdatePayload {
  static constexpr std::string_view type = "reservation.update";
  RECORD(ReservationUpdatePayload, strict, "Replaces every field of a booking: what is left out is cleared.");
  FIELD(std::string, reservation_id);
  // Send the full set even for a small edit. A request that changes `party_size` from 4 to 6 and
  // leaves out `note` also removes the note.
  FIELD(ReservationFields, fields);
};

struct ReservationUpdatedPayload {
  static constexpr std::string_view type = "reservation.updated";
  RECORD(ReservationUpdatedPayload, personal, "A booking has new fields.");
  FIELD(std::string, reservation_id);
  // The full set after the edit, not a difference, so the event can be applied without merging it
  // into the earlier fields.
  FIELD(ReservationFields, fields);
  FIELD(std::string, updated_by_staff_id);
};

struct ReservationSeatPayload {
  static constexpr std::string_view type = "reservation.seat";
  RECORD(ReservationSeatPayload, strict, "Seats a booked party on an open order.");
  FIELD(std::string, reservation_id);
  FIELD(std::string, order_id);
};

struct ReservationSeatedPayload {
  static constexpr std::string_view type = "reservation.seated";
  RECORD(ReservationSeatedPayload, personal, "A party sat down.");
  FIELD(std::string, reservation_id);
  FIELD(std::string, order_id);
  FIELD(std::string, seated_by_staff_id);
};

struct ReservationCancelPayload {
  static constexpr std::string_view type = "reservation.cancel";
  RECORD(ReservationCancelPayload, strict, sparse, "Cancels a booking that has not been seated.");
  FIELD(std::string, reservation_id);
  FIELD(std::optional<std::string>, reason);
};

struct ReservationCancelledPayload {
  static constexpr std::string_view type = "reservation.cancelled";
  RECORD(ReservationCancelledPayload, personal, sparse,
         "A booking was cancelled. The reason lives in the log alone.");
  FIELD(std::string, reservation_id);
  FIELD(std::optional<std::string>, reason);
  FIELD(std::string, cancelled_by_staff_id);
};

struct ReservationNoShowPayload {
  static constexpr std::string_view type = "reservation.no_show";
  RECORD(ReservationNoShowPayload, strict, "Records that a booked party never came.");
  FIELD(std::string, reservation_id);
};

struct ReservationNoShowRecordedPayload {
  static constexpr std::string_view type = "reservation.no_show_recorded";
  RECORD(ReservationNoShowRecordedPayload, personal, "A party never came.");
  FIELD(std::string, reservation_id);
  FIELD(std::string, recorded_by_staff_id);
};

struct ReservationCompletePayload {
  static constexpr std::string_view type = "reservation.complete";
  // This is the explicit way to end a booking, and works without an order; a seated one also
  // completes when its order closes.
  RECORD(ReservationCompletePayload, strict, "Ends a booked or seated reservation.");
  FIELD(std::string, reservation_id);
};

struct ReservationCompletedPayload {
  static constexpr std::string_view type = "reservation.completed";
  RECORD(ReservationCompletedPayload, personal, "A booking is over.");
  FIELD(std::string, reservation_id);
  FIELD(std::string, completed_by_staff_id);
};

/// Where a booking stands. Seating it on an order that closes completes it; voiding that order books it
/// again.
enum class ReservationStatus { Booked, Seated, Completed, Cancelled, NoShow };
// The words match the enumerators by position, so a new status must go in at the same place in
// both lists.
WIRE_NAMES(ReservationStatus, "booked", "seated", "completed", "cancelled", "no_show");

struct ReservationView {
  RECORD(ReservationView, sparse,
         "One booking. Its status is booked, seated, completed, cancelled or no_show.");
  FIELD(std::string, reservation_id, column("id"), "The booking's id.");
  // No single column holds this record, so reading a row's plain columns does not fill it.
  FIELD(ReservationFields, fields, no_column, "What can be edited of it.");
  FIELD(ReservationStatus, status, "booked, seated, completed, cancelled or no_show.");
  // Voiding the order books the party again, so a booking can lose this id after having had it.
  FIELD(std::optional<std::string>, order_id, "The order the party was seated on; absent otherwise.");
  FIELD(std::string, created_at, "When it was taken.");
  FIELD(std::string, updated_at, "When it last changed; equal to `createdAt` until then.");
};

}  // namespace tessaron
