#include "support/app/app_test.h"

namespace tessaron::test {
namespace {

using ExternalOrderReads = AppTest;

TEST_F(ExternalOrderReads, AnOfferReachesTheScreensInItsExactShape) {
  EXPECT_EQ(failure("list_external_orders", R"({"includeHandled":false})"), "device not set up");
  invoke("setup_master");
  EXPECT_TRUE(invoke("get_external_order", R"({"externalOrderId":"a"})").is_null());
  EXPECT_EQ(invoke("get_kiosk_maintenance_latest").dump(), "[]");

  invoke("submit_command", R"({"command":{"commandId":"c","type":"external_order.receive","deviceId":"master",
      "staffId":"intake-bridge","issuedAt":"","payload":{"externalOrderId":"a","platform":"bikes","brand":"house",
      "orderType":"take_away","channel":"takeaway","paymentType":"prepaid","totalMinor":5,"platformBrand":["B"],
      "deliveryAddress":{"city":"Gori","coordinates":[41,44.5]},"promotions":[{"name":"Spring"}],
      "items":[{"externalId":"1","name":"Tea","qty":1,"unitPriceMinor":5}]}}})");
  const std::string order =
      R"({"id":"a","platform":"bikes","displayCode":null,"brand":"house","bridgeVenueId":null,"status":"pending",)"
      R"("pickedDeltaMinor":null,"acceptDeadline":null,"scheduledFor":null,"readyBy":null,"acceptedAt":null,)"
      R"("prepTimeMinutes":null,"prepLeadMinutes":null,"paymentType":"prepaid","customerName":null,)"
      R"("customerPhone":null,"customerNote":null,"deliveredBy":null,)"
      R"("deliveryAddress":{"city":"Gori","coordinates":{"lat":41.0,"lng":44.5}},"platformBrand":{"key":"B"},)"
      R"("isTest":false,"remake":null,"totalMinor":5,"itemsTotalMinor":null,"feesMinor":null,)"
      R"("promotions":{"state":"applied","campaigns":[{"name":"Spring"}]},"localOrderId":null,)"
      R"("receivedAt":"2026-03-14T12:00:00.000Z","lastSyncedState":null,)"
      R"("stateHistory":[{"state":"pending","at":"2026-03-14T12:00:00.000Z"}],"courierName":null,)"
      R"("courierPhone":null,"courierEtaAt":null,"endReason":null,"updatedAt":"2026-03-14T12:00:00.000Z",)"
      R"("localOrderNumber":null,"orderType":"take_away",)"
      R"("items":[{"externalId":"1","name":"Tea","qty":1,"unitPriceMinor":5,"modifiers":[]}],"picking":null})";
  EXPECT_EQ(answer("get_external_order", R"({"externalOrderId":"a"})"),
            R"({"status":"ok","data":)" + order + "}");
  EXPECT_EQ(answer("list_external_orders", R"({"includeHandled":false})"),
            R"({"status":"ok","data":[)" + order + "]}");
}

}  // namespace
}  // namespace tessaron::test
