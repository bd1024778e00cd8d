/*
 * Takes a reservation from booking to its end, with one draft per command, none of them tied to an
 * order's own log. Every handler goes through admit first, and those that act on an existing
 * reservation then check its status before drafting. Seating, cancelling and a no-show need a
 * booked reservation, while editing and completing also accept a seated one. Creating and updating
 * share one validation, which returns the fields as they should be stored.
 */
#include "model/reservation.h"

#include "base/ids.h"
#include "base/text.h"
#include "config/venue_settings.h"
#include "engine/core/approvals.h"
#include "engine/core/guards.h"
#include "engine/core/handler.h"

namespace tessaron::engine {
namespace {

/// How every reservation command begins: the permission, the module, then the payload.
template <class Payload>
Result<Payload> admit(const Context& context, const Command& command) {
  TRY(require_permission(context, Permission::ReservationsWrite));
  // Read on every command, so switching the module off also stops changes to reservations already
  // made, cancelling included.
  if (!TRY(config::read(context.db, settings::reservations_enabled))) {
    return invariant("the reservations module is switched off for this venue");
  }
  return decode<Payload>(command);
}

/// `step` completes "only a booked reservation can …".
Result<> require_booked(db::Connection& db, const std::string& reservation_id, std::string_view step) {
  const auto status = TRY(reservation_status(db, reservation_id));
  // Seated counts as a refusal too: cancelling a seated reservation answers that only a booked
  // reservation can be cancelled and names the status it found.
  if (status == ReservationStatus::Booked) return {};
  return illegal_state("only a booked reservation can {} — this one is {}", step,
                       json::wire_name<ReservationStatus>(status));
}

/// `step` completes "… can no longer …".
Result<> require_not_over(db::Connection& db, const std::string& reservation_id, std::string_view step) {
  const auto status = TRY(reservation_status(db, reservation_id));
  // Lists the statuses that are still live, so a status added later counts as over until it is
  // named here.
  if (status == ReservationStatus::Booked || status == ReservationStatus::Seated) return {};
  return illegal_state("a {} reservation can no longer {}", json::wire_name<ReservationStatus>(status), step);
}

/// The customer's name and phone come from the registry, whatever the caller sent.
Result<> stamp_customer(db::Connection& db, ReservationFields& fields) {
  // Cleared before the test for a customer, so that a reservation without one does not keep a name
  // or phone the caller sent.
  fields.customer_display_name.reset();
  fields.customer_phone.reset();
  if (!fields.customer_id) return {};
  fields.customer_display_name = TRY(load_customer_terms(db, *fields.customer_id)).display_name;
  // A customer may have no phone on record, hence the optional inside the result; the field then
  // stays empty.
  fields.customer_phone = TRY(
      db.one<std::optional<std::string>>("SELECT phone FROM customers WHERE id = ?1", fields.customer_id));
  return {};
}

/// Claims that overlap another booking's pass: venues do book a table twice, and the screens warn of it.
Result<ReservationFields> validate_reservation_fields(db::Connection& db, ReservationFields fields) {
  // Works on its own copy. Callers must draft the returned fields and not those of the payload, or
  // the trimmed name and the registry's customer details are lost.
  fields.party_name = trim(fields.party_name);
  if (fields.party_name.empty()) return invariant("a reservation needs a party name");
  if (is_blank(fields.starts_at)) return invariant("a reservation needs a start time");
  if (fields.duration_min < 1) return invariant("durationMin must be positive");
  // An absent size passes, but a size of 0 is refused. The deposit differs: it may be absent or 0,
  // but not negative.
  if (fields.party_size && *fields.party_size < 1) return invariant("partySize must be positive");
  if (fields.deposit_minor && *fields.deposit_minor < 0) return invariant("amounts must be non-negative");
  TRY(stamp_customer(db, fields));
  // A reservation may claim nothing, in which case the loop has no work. One bad claim refuses the
  // whole reservation.
  for (const auto& claim : fields.resources) {
    if (claim.resource_kind != "table" && claim.resource_kind != "staff") {
      return invariant("unknown resourceKind '{}'", claim.resource_kind);
    }
    if (is_blank(claim.resource_id)) return invariant("a resource claim needs an id");
  }
  return fields;
}

// The id is made here, so the caller learns it from the event and cannot choose it.
Result<Drafts> create_reservation(const Context& context, const Command& command) {
  const auto payload = TRY(admit<ReservationCreatePayload>(context, command));
  const auto fields = TRY(validate_reservation_fields(context.db, payload.fields));
  return drafts(no_order,
                ReservationCreatedPayload{
                    .reservation_id = new_id(), .fields = fields, .created_by_staff_id = command.staff_id});
}

// The event carries the full set of fields from the request. Nothing is merged with what is
// stored, so a caller must send the values it wants to keep as well as those it changes.
Result<Drafts> update_reservation(const Context& context, const Command& command) {
  const auto payload = TRY(admit<ReservationUpdatePayload>(context, command));
  TRY(require_not_over(context.db, payload.reservation_id, "be edited"));
  const auto fields = TRY(validate_reservation_fields(context.db, payload.fields));
  return drafts(no_order, ReservationUpdatedPayload{.reservation_id = payload.reservation_id,
                                                    .fields = fields,
                                                    .updated_by_staff_id = command.staff_id});
}

// Joins the reservation to an order that must already exist and be open; this handler does not
// open one.
Result<Drafts> seat_reservation(const Context& context, const Command& command) {
  const auto payload = TRY(admit<ReservationSeatPayload>(context, command));
  TRY(require_booked(context.db, payload.reservation_id, "be seated"));
  TRY(require_open_order(context.db, payload.order_id));
  return drafts(no_order, ReservationSeatedPayload{.reservation_id = payload.reservation_id,
                                                   .order_id = payload.order_id,
                                                   .seated_by_staff_id = command.staff_id});
}

// A reservation that is already seated cannot be cancelled any more, but complete_reservation
// still accepts it.
Result<Drafts> cancel_reservation(const Context& context, const Command& command) {
  const auto payload = TRY(admit<ReservationCancelPayload>(context, command));
  TRY(require_booked(context.db, payload.reservation_id, "be cancelled"));
  return drafts(no_order, ReservationCancelledPayload{.reservation_id = payload.reservation_id,
                                                      .reason = non_blank(payload.reason),
                                                      .cancelled_by_staff_id = command.staff_id});
}

// Holds for a booked reservation alone: once a party is seated it has plainly shown up.
Result<Drafts> record_reservation_no_show(const Context& context, const Command& command) {
  const auto payload = TRY(admit<ReservationNoShowPayload>(context, command));
  TRY(require_booked(context.db, payload.reservation_id, "be a no-show"));
  return drafts(no_order, ReservationNoShowRecordedPayload{.reservation_id = payload.reservation_id,
                                                           .recorded_by_staff_id = command.staff_id});
}

// Accepts a booked reservation as well as a seated one, so a visit can be completed without ever
// having been seated against an order.
Result<Drafts> complete_reservation(const Context& context, const Command& command) {
  const auto payload = TRY(admit<ReservationCompletePayload>(context, command));
  TRY(require_not_over(context.db, payload.reservation_id, "complete"));
  return drafts(no_order, ReservationCompletedPayload{.reservation_id = payload.reservation_id,
                                                      .completed_by_staff_id = command.staff_id});
}

}  // namespace

Routes reservation_routes() {
  return {route<ReservationCreatePayload>(create_reservation),
          route<ReservationUpdatePayload>(update_reservation),
          route<ReservationSeatPayload>(seat_reservation),
          route<ReservationCancelPayload>(cancel_reservation),
          route<ReservationNoShowPayload>(record_reservation_no_show),
          route<ReservationCompletePayload>(complete_reservation)};
}

}  // namespace tessaron::engine
