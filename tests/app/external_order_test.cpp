/*
 * Checks how orders from outside platforms go in as commands and come back through the read
 * commands. Orders enter by `external_order.receive`, are answered by `external_order.accept`, and
 * are read one at a time or as an inbox. Each test calls `setup_master` itself, and the reads fail
 * until it has.
 */
#include "engine/core/engine.h"
#include "support/app/app_test.h"

namespace tessaron::test {
namespace {

class ExternalOrderReads : public AppTest {
 protected:
  // The command id is the type and payload joined, so different commands get different ids without
  // a counter; sending the same type and payload twice would repeat the id. In the format string
  // `{{` and `}}` stand for literal braces.
  void submit(const std::string& type, const std::string& payload, const std::string& staff_id) {
    const Command command{.command_id = type + payload,
                          .type = type,
                          .device_id = "master",
                          .staff_id = staff_id,
                          .payload = parsed(payload)};
    invoke("submit_command", fmt::format(R"({{"command":{}}})", json::to_text(command)));
  }

  // Each id is followed by a space, so two orders read "a b " and an empty inbox reads "". The ids
  // keep the order of the inbox.
  std::string ids(const std::string& include_handled) {
    std::string found;
    const auto inbox = invoke("list_external_orders", include_handled);
    for (const auto& order : inbox.elements()) found += order["id"].string_or() + " ";
    return found;
  }
};

TEST_F(ExternalOrderReads, TheDevicesOwnReadsAnswerOnlyOnceItIsSetUp) {
  const std::pair<const char*, const char*> reads[] = {
      {"list_offline_orders", "{}"},
      {"discard_offline_order", R"({"localOrderId":"offline-a"})"},
      {"list_external_orders", R"({"includeHandled":true})"},
      {"get_order_events", R"({"orderId":"o"})"},
  };
  for (const auto& [command, arguments] : reads) EXPECT_EQ(failure(command, arguments), "device not set up");
  invoke("setup_master");
  // Discarding an order that is not there succeeds with null, and an unknown order has no events;
  // neither counts as a failure.
  EXPECT_EQ(answer("discard_offline_order", R"({"localOrderId":"offline-a"})"),
            R"({"status":"ok","data":null})");
  EXPECT_EQ(invoke("list_offline_orders").dump(), "[]");
  EXPECT_EQ(invoke("get_order_events", R"({"orderId":"nobody's"})").dump(), "[]");
  // `includeHandled` has no default: leaving it out or sending null is refused.
  for (const auto* arguments : {"{}", R"({"includeHandled":null})"}) {
    EXPECT_THAT(failure("list_external_orders", arguments),
                testing::StartsWith("invalid args `includeHandled`"));
  }
}

TEST_F(ExternalOrderReads, TheInboxHoldsWhatIsStillToBeAnsweredUnlessAskedForEverything) {
  invoke("setup_master");
  // Written straight to the staff table, so the id is the known "ann" that the accept commands
  // below name.
  must(with_engine([](engine::Engine& engine) {
    return engine.write_unlogged([&](db::Connection& db) {
      return db.run("INSERT INTO staff (id, name, role, source) VALUES ('ann', 'Ann', 'owner', 'local')");
    });
  }));
  for (const auto* id : {"a", "b"}) {
    submit("external_order.receive",
           fmt::format(R"({{"externalOrderId":"{}","platform":"bikes","brand":"house",
        "orderType":"delivery","channel":"delivery","paymentType":"prepaid","totalMinor":5,
        "items":[{{"externalId":"1","name":"Tea","qty":1,"unitPriceMinor":5}}]}})",
                       id),
           "intake-bridge");
    // Receiving comes first, as it makes the order that accepting refers to. Once accepted an
    // order counts as handled, so both are gone from the inbox yet still show when everything is
    // asked for.
    submit("external_order.accept", fmt::format(R"({{"externalOrderId":"{}"}})", id), "ann");
  }
  EXPECT_EQ(ids(R"({"includeHandled":false})"), "");
  EXPECT_EQ(ids(R"({"includeHandled":true})"), "a b ");
}

TEST_F(ExternalOrderReads, AnOfferReachesTheScreensInItsExactShape) {
  EXPECT_EQ(failure("list_external_orders", R"({"includeHandled":false})"), "device not set up");
  invoke("setup_master");
  EXPECT_TRUE(invoke("get_external_order", R"({"externalOrderId":"a"})").is_null());

  // Some fields are read back in another form than they are sent: `platformBrand` `["B"]` becomes
  // `{"key":"B"}`, coordinates `[41,44.5]` become `lat` 41.0 and `lng` 44.5, and the promotions
  // list becomes `campaigns` with a state. `issuedAt` is empty, so the times in the answer do not
  // come from the command.
  invoke("submit_command", R"({"command":{"commandId":"c","type":"external_order.receive","deviceId":"master",
      "staffId":"intake-bridge","issuedAt":"","payload":{"externalOrderId":"a","platform":"bikes","brand":"house",
      "orderType":"take_away","channel":"takeaway","paymentType":"prepaid","totalMinor":5,"platformBrand":["B"],
      "deliveryAddress":{"city":"Gori","coordinates":[41,44.5]},"promotions":[{"name":"Spring"}],
      "items":[{"externalId":"1","name":"Tea","qty":1,"unitPriceMinor":5}]}}})");
  // Compared as text, so key order, explicit nulls and 41.0 rather than 41 are part of what is
  // checked.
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
