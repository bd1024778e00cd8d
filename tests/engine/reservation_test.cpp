/*
 * Drives the reservation commands through the till fixture and checks their refusal texts, the
 * events they return and what ends up stored. booking() supplies sound fields, a test lays its own
 * members over them, and the window query reads the result back as JSON text. The fixture switches
 * the module on while it is built, so a test that needs it off must switch it off itself.
 */
#include "queries/reservation.h"

#include "support/engine/till_test.h"

namespace tessaron::test {
namespace {

using json::Object;

class Reservation : public TillTest {
 protected:
  Reservation() { set("reservations.enabled", "true"); }

  // The spaces around the party name are there to be trimmed: the listing must show Nino without
  // them. Overrides land inside fields, so a reservationId has to be merged in outside this call.
  static json::Value booking(const Payload& more = "{}") {
    return Object{
        {"fields", with(R"({"partyName":" Nino ","startsAt":"2026-03-10T19:00","durationMin":90})", more)}};
  }
  std::string book(const Payload& more = "{}") {
    return made(submit("reservation.create", booking(more)), "reservationId");
  }
  // Matches are joined with no separator. An empty string therefore means that nothing matched,
  // and equality with one object also rules out a second match.
  std::string listed(const queries::ReservationWindow& window = {}) {
    std::string text;
    for (const auto& view : must(queries::reservations_in_range(db(), window)))
      text += json::to_text(view.fields);
    return text;
  }
};

TEST_F(Reservation, NeedsThePermissionThenTheModuleThenSoundFields) {
  const std::pair<const char*, std::string_view> cases[] = {
      {R"({"partyName":" "})", "INVARIANT: a reservation needs a party name"},
      {R"({"startsAt":" "})", "INVARIANT: a reservation needs a start time"},
      {R"({"durationMin":0})", "INVARIANT: durationMin must be positive"},
      {R"({"partySize":0})", "INVARIANT: partySize must be positive"},
      {R"({"depositMinor":-1})", "INVARIANT: amounts must be non-negative"},
      {R"({"customerId":"x"})", "NOT_FOUND: customer x not found"},
      {R"({"resources":[["Table",""]]})", "INVARIANT: unknown resourceKind 'Table'"},
      {R"({"resources":[["table"," "]]})", "INVARIANT: a resource claim needs an id"},
  };
  // Each override changes or adds one member of a sound booking, so the refusal can only be about
  // that member.
  for (const auto& [fields, expected] : cases)
    EXPECT_EQ(refusal("reservation.create", booking(fields)), expected);

  set("reservations.enabled", "false");
  // This call passes no fields and still hears about the module, so the switch is checked before
  // the fields. The switch stays off for the next refusal, which names the permission instead, so
  // that check comes earlier still.
  EXPECT_EQ(refusal("reservation.create"),
            "INVARIANT: the reservations module is switched off for this venue");
  act_as("nobody");
  EXPECT_EQ(refusal("reservation.create"), "FORBIDDEN: this account may not reservations.write");
}

TEST_F(Reservation, TakesItsCustomerFromTheRegistryAndAnUpdateReplacesEverything) {
  set("customers.enabled", "true");
  const auto customer = made(
      submit("customer.create", R"({"fields":{"kind":"individual","displayName":"Nino B","phone":"555"}})"),
      "customerId");
  // The phone sent here loses to the customer's own 555. Table t1 is claimed twice but stored
  // once, and the claims come back with staff before table, not in the order sent.
  const auto id = book(with(Object{{"customerId", customer}}, R"({"customerPhone":"forged","note":"window",
      "resources":[["table","t1"],["staff","waiter"],["table","t1"]]})"));
  EXPECT_EQ(
      listed({.customer_id = customer}),
      R"({"partyName":"Nino","customerId":")" + customer +
          R"(","customerDisplayName":"Nino B","customerPhone":"555","startsAt":"2026-03-10T19:00",)"
          R"("durationMin":90,"note":"window","resources":[{"resourceKind":"staff","resourceId":"waiter"},)"
          R"({"resourceKind":"table","resourceId":"t1"}]})");

  // The customer, note and resources are left out of this update and must disappear, not keep
  // their old values. A display name sent without a customerId is not stored.
  submit("reservation.update",
         with(booking(R"({"customerDisplayName":"forged"})"), Object{{"reservationId", id}}));
  const auto* plain = R"({"partyName":"Nino","startsAt":"2026-03-10T19:00","durationMin":90})";
  // The window includes its start and excludes its end: a booking at 19:00 is found from 19:00 but
  // not up to 19:00.
  EXPECT_EQ(listed({.from = "2026-03-10T19:00", .to = "2026-03-11T00:00"}), plain);
  EXPECT_EQ(listed({.to = "2026-03-10T19:00"}), "");
  EXPECT_EQ(listed({.customer_id = customer}), "");
}

TEST_F(Reservation, MovesOnlyForwards) {
  const Object seated{{"reservationId", book()}};
  const Object cancelled{{"reservationId", book()}};
  const Object absent{{"reservationId", book()}};
  const Object table{{"orderId", open_order()}};

  // The failed seating must leave the reservation booked, or the next line could not seat it.
  EXPECT_EQ(refusal("reservation.seat", with(seated, R"({"orderId":"x"})")), "NOT_FOUND: order x not found");
  submit("reservation.seat", with(seated, table));
  // A blank reason is accepted but left out of the event.
  EXPECT_FALSE(submit("reservation.cancel", with(cancelled, R"({"reason":" "})"))[0].payload.find("reason"));
  submit("reservation.no_show", absent);

  // An array payload is read by position, so x becomes the reservation id.
  EXPECT_EQ(refusal("reservation.complete", R"(["x"])"), "NOT_FOUND: reservation x not found");
  EXPECT_EQ(refusal("reservation.seat", with(absent, table)),
            "ILLEGAL_STATE: only a booked reservation can be seated — this one is no_show");
  EXPECT_EQ(refusal("reservation.cancel", seated),
            "ILLEGAL_STATE: only a booked reservation can be cancelled — this one is seated");
  EXPECT_EQ(refusal("reservation.no_show", seated),
            "ILLEGAL_STATE: only a booked reservation can be a no-show — this one is seated");
  EXPECT_EQ(refusal("reservation.update", with(booking(), cancelled)),
            "ILLEGAL_STATE: a cancelled reservation can no longer be edited");
  EXPECT_EQ(refusal("reservation.complete", cancelled),
            "ILLEGAL_STATE: a cancelled reservation can no longer complete");

  // A seated reservation can still be edited, and the edit leaves it seated, since complete
  // succeeds afterwards.
  submit("reservation.update", with(booking(), seated));
  submit("reservation.complete", seated);
  EXPECT_EQ(rows("SELECT status, order_id IS NOT NULL FROM reservations ORDER BY id"),
            "completed|1\ncancelled|0\nno_show|0");
}

}  // namespace
}  // namespace tessaron::test
