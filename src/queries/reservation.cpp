/*
 * Lists reservations by building a statement from the filters that are set, then completes each
 * row with its fields and claimed resources through further queries by id. A failure in any of
 * them fails the whole list.
 */
#include "queries/reservation.h"

namespace tessaron::queries {
namespace {

Result<ReservationFields> reservation_fields(db::Connection& db, std::string_view reservation_id) {
  auto fields = TRY(db.select_one<ReservationFields>("FROM reservations WHERE id = ?1", reservation_id));
  fields.resources = TRY(db.select<ReservationResource>(
      "FROM reservation_resources WHERE reservation_id = ?1 ORDER BY resource_kind, resource_id",
      reservation_id));
  return fields;
}

}  // namespace

Result<std::vector<ReservationView>> reservations_in_range(db::Connection& db,
                                                           const ReservationWindow& window) {
  // WHERE TRUE lets each condition begin with AND, whichever comes first.
  std::string clauses = "FROM reservations WHERE TRUE";
  db::Values parameters;
  // Only the conditions that are given reach the statement, so that it can use an index.
  const auto narrow_by = [&](std::string_view condition, const std::optional<std::string>& value) {
    if (!value) return;
    clauses += condition;
    // The placeholders carry no numbers, so values must be added in the same order as their
    // conditions.
    parameters.emplace_back(*value);
  };
  narrow_by(" AND starts_at >= ?", window.from);
  narrow_by(" AND starts_at < ?", window.to);
  narrow_by(" AND customer_id = ?", window.customer_id);

  // The id settles the order of bookings that start at the same time.
  auto reservations = TRY(db.select<ReservationView>(clauses + " ORDER BY starts_at, id", parameters));
  for (auto& reservation : reservations) {
    reservation.fields = TRY(reservation_fields(db, reservation.reservation_id));
  }
  return reservations;
}

}  // namespace tessaron::queries
