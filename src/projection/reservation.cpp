#include "model/reservation.h"

#include "projection/projector.h"
#include "projection/stored/guests.h"

namespace tessaron::projection {
namespace {

Result<> replace_reservation_resources(db::Connection& db, std::string_view reservation_id,
                                       const std::vector<ReservationResource>& claims) {
  TRY(db.run("DELETE FROM reservation_resources WHERE reservation_id = ?1", reservation_id));
  for (const auto& claim : claims) {
    TRY(db.upsert(stored::reservation_resources, {.reservation_id = std::string(reservation_id)}, claim));
  }
  return {};
}

Result<> write_fields(db::Connection& db, const Event& event, std::string_view reservation_id,
                      const ReservationFields& fields) {
  TRY(db.run(R"(
      UPDATE reservations
      SET updated_at = ?2, party_name = ?3, customer_id = ?4, customer_display_name = ?5, customer_phone = ?6,
          phone = ?7, party_size = ?8, starts_at = ?9, duration_min = ?10, note = ?11, deposit_minor = ?12,
          deposit_note = ?13
      WHERE id = ?1)",
             reservation_id, event.created_at, fields.party_name, fields.customer_id,
             fields.customer_display_name, fields.customer_phone, fields.phone, fields.party_size,
             fields.starts_at, fields.duration_min, fields.note, fields.deposit_minor, fields.deposit_note));
  return replace_reservation_resources(db, reservation_id, fields.resources);
}

Result<> set_status(db::Connection& db, const Event& event, std::string_view reservation_id,
                    std::string_view status) {
  return db.run("UPDATE reservations SET status = ?2, updated_at = ?3 WHERE id = ?1", reservation_id, status,
                event.created_at);
}

Result<> created(db::Connection& db, const Event& event, const ReservationCreatedPayload& payload) {
  const auto& fields = payload.fields;
  TRY(db.run(R"(
      INSERT OR REPLACE INTO reservations (id, party_name, starts_at, duration_min, status,
                                           created_by_staff_id, created_at, updated_at)
      VALUES (?1, ?2, ?3, ?4, 'booked', ?5, ?6, ?6))",
             payload.reservation_id, fields.party_name, fields.starts_at, fields.duration_min,
             payload.created_by_staff_id, event.created_at));
  return write_fields(db, event, payload.reservation_id, fields);
}

Result<> updated(db::Connection& db, const Event& event, const ReservationUpdatedPayload& payload) {
  return write_fields(db, event, payload.reservation_id, payload.fields);
}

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
