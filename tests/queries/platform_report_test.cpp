/*
 * Plays orders of an external platform through a test venue and checks what the reports read back:
 * a row for each offer with its money and timings, the items sold, and the counts of refused and
 * cancelled orders. The tests move a clock between receiving, answering and syncing, and the
 * expected seconds and dates follow from those steps, so their order matters.
 */
#include "queries/platform_report.h"

#include "support/engine/external_order_test.h"

namespace tessaron::test {
namespace {

using namespace std::chrono_literals;

constexpr queries::DateRange today{"2026-03-10", "2026-03-10"};

class PlatformReports : public ExternalOrderTest {
 protected:
  void reject(const std::string& id, const Payload& more = "{}") {
    receive(id, more);
    submit("external_order.reject", about(id, R"({"reason":"too busy"})"));
  }

  json::Value offers() { return json::to_value(must(queries::platform_orders_report(db(), today))); }
};

TEST_F(PlatformReports, ASaleCarriesItsTimingsItsVatAndWhatWasMarkedDown) {
  receive("a", R"({"currency":" eur ","itemsTotalMinor":2000,"promotions":null,"orderType":"take_away",
                   "items":[{"externalId":"l1","catalogItemId":"burger","name":"Burger","qty":2,
                             "unitPriceMinor":1000,"unitPriceOriginalMinor":1200}]})");
  clock.advance(95s);
  submit("external_order.accept", about("a", R"({"prepTimeMinutes":20})"));
  clock.advance(900s);
  sync("a", "ready");

  const auto sale = offers().elements().front();
  // The expected fields are laid over the row itself, so only the fields named here are checked.
  // Ready counts from the acceptance: 900 seconds, not the 995 since arrival.
  EXPECT_EQ(sale, with(sale, R"({
    "businessDate":"2026-03-10", "hour":12, "isSale":true, "revenueMinor":2000, "acceptSeconds":95,
    "readySeconds":900, "prepTimeMinutes":20, "orderType":"take_away", "itemsTotalMinor":2000, "currency":"EUR",
    "promotions":{"state":"unresolved"}, "vatBands":[{"vatBp":null,"grossMinor":2000}],
    "markdowns":[{"qty":2,"unitPriceMinor":1000,"unitPriceOriginalMinor":1200}]})"));

  // The name comes from the newest line of the range, sold through the platform or not.
  clock.advance(1s);
  add(open_order(), "burger");
  // NOT IN is never true against a list that holds a null, so without the inner filter one
  // external order with no local order would stop the whole rename.
  tamper(R"(UPDATE order_items SET name = 'Smash'
             WHERE order_id NOT IN (SELECT local_order_id FROM external_orders WHERE local_order_id NOTNULL))");
  EXPECT_EQ(json::to_text(must(queries::platform_items_report(db(), today))),
            R"([{"platform":"bikes","brand":"house","catalogItemId":"burger","name":"Smash","qty":2,)"
            R"("qtyMilli":2000,"measure":null,"grossMinor":2000}])");

  // With a payload that does not parse, the revenue still stands, while the type, currency,
  // promotions and markdowns fall back.
  tamper("UPDATE external_orders SET payload = '{'");
  const auto unread = offers().elements().front();
  EXPECT_EQ(unread, with(unread, R"({"revenueMinor":2000, "orderType":"delivery", "currency":null,
                                     "promotions":{"state":"notReported"}, "markdowns":[]})"));
}

TEST_F(PlatformReports, WhatWasNotSoldCountsOnTheBusinessDateOfItsArrival) {
  accept("cancelled");
  submit("external_order.cancel", about("cancelled", R"({"reason":"no courier"})"));
  receive("pending");
  clock.advance(14h);
  reject("at two");
  reject("of several brands", R"({"brand":null,"items":[
      {"externalId":"l1","brand":"house","name":"Soup","qty":1,"unitPriceMinor":300}]})");
  // The 14 hours led from noon to two at night, still the business date of the 10th. Four more
  // reach the next one, so this order is in neither the counts nor the four rows.
  clock.advance(4h);
  reject("at six");

  EXPECT_EQ(json::to_text(must(queries::external_offer_counts(db(), today.from))),
            R"([{"platform":"bikes","brand":"house","bridgeVenueId":null,"rejected":1,"cancelled":1},)"
            R"({"platform":"bikes","brand":"","bridgeVenueId":null,"rejected":1,"cancelled":0}])");

  const auto rows = must(queries::platform_orders_report(db(), today));
  ASSERT_EQ(rows.size(), 4);
  EXPECT_TRUE(rows.front().local_order_id);
  for (const auto& row : rows) EXPECT_TRUE(!row.is_sale && row.revenue_minor == 0 && row.vat_bands.empty());
}

}  // namespace
}  // namespace tessaron::test
