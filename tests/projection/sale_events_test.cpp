// What the sale's events leave in the read tables, through the real engine.
#include "support/engine/till_test.h"

namespace tessaron::test {
namespace {

using json::Object;

using SaleEvents = TillTest;

TEST_F(SaleEvents, APaymentIsFiledUnderItsOrdersDay) {
  const auto order = open_order();
  add(order, "soup");
  clock.advance(std::chrono::days(1));
  open_register();
  pay_by(order, "cash", 330);
  EXPECT_EQ(rows("SELECT business_date FROM tenders"), "2026-03-10");
}

TEST_F(SaleEvents, AReservationFollowsTheOrderItWasSeatedOn) {
  set("reservations.enabled", "true");
  const auto seat = [&] {
    const auto booking = made(submit("reservation.create", R"({"fields":{"partyName":"Nino",
        "startsAt":"2026-03-10T19:00","durationMin":90,"resources":[]}})"),
                              "reservationId");
    const auto order = open_order();
    submit("reservation.seat", Object{{"reservationId", booking}, {"orderId", order}});
    return std::pair{booking, order};
  };
  const auto [voided, walked_out] = seat();
  const auto [completed, paid] = seat();
  submit("order.void", Object{{"orderId", walked_out}, {"reason", "x"}});
  add(paid, "mint");
  pay(paid, 1);
  EXPECT_EQ(rows("SELECT status, order_id FROM reservations WHERE id = ?1", voided), "booked|NULL");
  EXPECT_EQ(rows("SELECT status, order_id FROM reservations WHERE id = ?1", completed), "completed|" + paid);
}

}  // namespace
}  // namespace tessaron::test
