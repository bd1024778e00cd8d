/*
 * Keeps a reservation's row and the resources it claims in step with its events. Creating and
 * editing write the whole set of fields and then replace the claims, while the later events change
 * the status and leave the claims in place. No handler looks at the status it replaces, so the
 * order of the log alone decides where a reservation ends up.
 */
#include "model/reservation.h"

#include "db/fill.h"
#include "projection/projector.h"
#include "projection/stored/customers.h"
#include "projection/stored/guests.h"

namespace tessaron::projection {
namespace {

// The list is the full set, not a change to it: a reservation that held tables 4 and 5 and now
// lists 5 and 6 loses 4 and gains 6. An empty list leaves it with no claims.
Result<> replace_reservation_resources(db::Connection& db, std::string_view reservation_id,
                                       const std::vector<ReservationResource>& claims) {
  TRY(db.run("DELETE FROM reservation_resources WHERE reservation_id = ?1", reservation_id));
  for (const auto& claim : claims) {
    TRY(db.upsert(stored::reservation_resources, {.reservation_id = std::string(reservation_id)}, claim));
  }
  return {};
}

// The time of change is the event's and not the clock's, so a replay writes the same value.
stored::ReservationRow row_of(const Event& event, std::string_view reservation_id,
                              const ReservationFields& fields) {
  auto row = db::fill<stored::ReservationRow>(fields);
  row.id = reservation_id;
  row.updated_at = event.created_at;
  return row;
}

// Touches nothing but the status and the time, so a completed reservation keeps the order that
// seating gave it.
Result<> set_status(db::Connection& db, const Event& event, std::string_view reservation_id,
                    std::string_view status) {
  return db.run("UPDATE reservations SET status = ?2, updated_at = ?3 WHERE id = ?1", reservation_id, status,
                event.created_at);
}

// The status, creator and creation time go in beside the row, since the row is built the same way
// for an edit, which must not reset them.
Result<> created(db::Connection& db, const Event& event, const ReservationCreatedPayload& payload) {
  TRY(db.upsert(stored::reservations,
                {.status = "booked",
                 .created_by_staff_id = payload.created_by_staff_id,
                 .created_at = event.created_at},
                row_of(event, payload.reservation_id, payload.fields)));
  return replace_reservation_resources(db, payload.reservation_id, payload.fields.resources);
}

// Passes no status, so an edit to a seated reservation does not book it anew.
Result<> updated(db::Connection& db, const Event& event, const ReservationUpdatedPayload& payload) {
  TRY(db.update(stored::reservation_edits, row_of(event, payload.reservation_id, payload.fields)));
  return replace_reservation_resources(db, payload.reservation_id, payload.fields.resources);
}

// Has a statement of its own because it also links the order.
Result<> seated(db::Connection& db, const Event& event, const ReservationSeatedPayload& payload) {
  return db.run("UPDATE reservations SET status = 'seated', order_id = ?2, updated_at = ?3 WHERE id = ?1",
                payload.reservation_id, payload.order_id, event.created_at);
}

Result<> cancelled(db::Connection& db, const Event& event, const ReservationCancelledPayload& payload) {
  return set_status(db, event, payload.reservation_id, "cancelled");
}

Result<> no_show(db::Connection& db, const Event& event, const ReservationNoShowRecordedPayload& payload) {
  return set_status(db, event, payload.reservation_id, "no_show");
}

Result<> completed(db::Connection& db, const Event& event, const ReservationCompletedPayload& payload) {
  return set_status(db, event, payload.reservation_id, "completed");
}

}  // namespace

Projectors reservation_projectors() {
  return {on(created), on(updated), on(seated), on(cancelled), on(no_show), on(completed)};
}

}  // namespace tessaron::projection
