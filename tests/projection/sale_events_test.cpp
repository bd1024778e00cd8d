// What the sale's events leave in the read tables, through the real engine.
#include "support/engine/stock_test.h"

namespace tessaron::test {
namespace {

using json::Object;

using SaleEvents = TillTest;

TEST_F(SaleEvents, APartOfALineKeepsWhereItCameFromAndWhatItIsTaxedAt) {
  const auto order = open_order();
  const auto scanned = made(submit("order.add_external_items", parsed(fill(R"({"orderId":"$","src":"deli",
      "source":"external_qr","brand":"house","items":[{"sku":"1","name":"Dish","qty":3,"unitPriceMinor":400,
      "prepArea":"bar"}]})",
                                                                           order))),
                            "orderItemId");
  // The customer is exempt, so both lines end up taxed at 0; the wine still keeps its own rate of
  // 2000 in vat_bp_natural, while the scanned dish has none to keep.
  submit("order.assign_customer",
         Object{{"orderId", order}, {"customerId", add_customer("Embassy", "exempt")}});
  const auto wine = add(order, "wine", 3);
  const auto part = [&](i64 qty) {
    return Object{{"lines", json::Array{Object{{"orderItemId", scanned}, {"qty", qty}},
                                        Object{{"orderItemId", wine}, {"qty", qty}}}}};
  };
  // The parts take 1 and 2 of each line's 3, so nothing is left over, and qty_milli must follow as
  // 1000 and 2000.
  const auto children = split_into_orders(order, json::Value(json::Array{part(1), part(2)}));
  const auto lines_of = [&](const std::string& child) {
    return rows(R"(SELECT qty, qty_milli, source, prep_area, status, vat_bp, vat_bp_natural FROM order_items
                    WHERE order_id = ?1 ORDER BY name)",
                child);
  };
  EXPECT_EQ(lines_of(children[0]), "1|1000|external_qr|bar|pending|0|NULL\n1|1000|NULL|NULL|pending|0|2000");
  EXPECT_EQ(lines_of(children[1]), "2|2000|external_qr|bar|pending|0|NULL\n2|2000|NULL|NULL|pending|0|2000");
}

TEST_F(SaleEvents, APaymentIsFiledUnderItsOrdersDay) {
  const auto order = open_order();
  add(order, "soup");
  // Payment is taken a day after the order was opened, yet the tender must carry the order's day,
  // 2026-03-10, not the clock's.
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
  // Each pair is a reservation and its order: voided and completed name reservations, walked_out
  // and paid the orders they were seated on.
  const auto [voided, walked_out] = seat();
  const auto [completed, paid] = seat();
  submit("order.void", Object{{"orderId", walked_out}, {"reason", "x"}});
  add(paid, "mint");
  pay(paid, 1);
  // Voiding the order frees the reservation, back to booked with no order; paying completes it and
  // keeps the link.
  EXPECT_EQ(rows("SELECT status, order_id FROM reservations WHERE id = ?1", voided), "booked|NULL");
  EXPECT_EQ(rows("SELECT status, order_id FROM reservations WHERE id = ?1", completed), "completed|" + paid);
}

using SaleStock = StockTest;

TEST_F(SaleStock, ABillSharedOutLeavesTheShelfWithItsLastPartHoweverThatEnds) {
  submit("inventory.track", R"({"brand":"house","catalogItemId":"beer"})");
  const std::string beer = "item:house:beer";
  receive(beer, 10000);
  const auto order = open_order();
  add(order, "beer", 2);
  const auto parts = split_into_orders(order, R"([{"amountMinor":400},{"amountMinor":500}])");
  const Object approved{{"reason", "x"}, {"approval", parsed(approval_by("manager"))}};

  pay(parts[1], 500);
  // The shelf reads on hand, then reserved. Two beers are 2000, and they stay reserved while a
  // share is still open.
  EXPECT_EQ(shelf(beer), "10000|2000");
  submit("order.write_off", with(approved, Object{{"orderId", parts[0]}}));
  EXPECT_EQ(shelf(beer), "8000|0");
  // Reopening one share brings back the goods of the whole bill, not its 500 out of 900, and
  // closing it again takes them off without another payment.
  submit("order.reopen", with(approved, Object{{"orderId", parts[1]}}));
  EXPECT_EQ(shelf(beer), "10000|2000");
  submit("order.close", Object{{"orderId", parts[1]}});
  EXPECT_EQ(shelf(beer), "8000|0");
}

}  // namespace
}  // namespace tessaron::test
