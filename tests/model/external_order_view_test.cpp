/*
 * Builds order, picking and kiosk records in memory and compares their whole JSON text with
 * literals, so a moved key fails as surely as a wrong value. The other direction goes through
 * `from_text` or `read_text`; the latter yields either the record written out again or the
 * reader's error with its line and column. One sample order serves both the writing test and the
 * reading test, so a change to it shows in both.
 */
#include <gtest/gtest.h>

#include <limits>

#include "json/json.h"
#include "model/external_order_view.h"
#include "model/kiosk_maintenance.h"
#include "model/kiosk_pause.h"
#include "support/support.h"

/// The platform order as the intake screens read it, its picking state, and the kiosks' pause and maintenance
/// rows: which keys are written, in which order, and which of them stand as null rather than being left out.
namespace tessaron {
namespace {

using test::read_text;

// Sets only what the expected texts name; the other fields keep their defaults and show how an
// unset one is written. The payment type sits in the nested `handover` member here but comes out
// as a top-level `paymentType` key.
ExternalOrderView pending_order() {
  return {.id = "w-1",
          .platform = "wolt",
          .brand = "house",
          .status = ExternalOrderStatus::Pending,
          .handover = {.payment_type = "prepaid"},
          .total_minor = 2600,
          .received_at = "2026-03-10T12:00:00.000Z",
          .updated_at = "2026-03-10T12:00:00.000Z",
          .order_type = OrderKind::Delivery};
}

TEST(PlatformOrderView, WritesEveryKeyInItsPlaceAndTheRequestsFirstOnlyWhenAsked) {
  auto order = pending_order();
  // Unset optional values stand as null, while `isTest`, `items` and `promotions` have defaults of
  // their own: false, an empty list and `notReported`. The three request keys are missing
  // altogether, which is the one exception to writing null.
  EXPECT_EQ(
      json::to_text(order),
      R"({"id":"w-1","platform":"wolt","displayCode":null,"brand":"house","bridgeVenueId":null,)"
      R"("status":"pending","pickedDeltaMinor":null,"acceptDeadline":null,"scheduledFor":null,)"
      R"("readyBy":null,"acceptedAt":null,"prepTimeMinutes":null,"prepLeadMinutes":null,)"
      R"("paymentType":"prepaid","customerName":null,"customerPhone":null,"customerNote":null,)"
      R"("deliveredBy":null,"deliveryAddress":null,"platformBrand":null,"isTest":false,"remake":null,)"
      R"("totalMinor":2600,"itemsTotalMinor":null,"feesMinor":null,"promotions":{"state":"notReported"},)"
      R"("localOrderId":null,"receivedAt":"2026-03-10T12:00:00.000Z","lastSyncedState":null,)"
      R"("stateHistory":[],"courierName":null,"courierPhone":null,"courierEtaAt":null,"endReason":null,)"
      R"("updatedAt":"2026-03-10T12:00:00.000Z","localOrderNumber":null,"orderType":"delivery",)"
      R"("items":[],"picking":null})");

  // Assigned in the reverse of the order in which they are written, so the output order can only
  // come from the record.
  order.cancel_request =
      ExternalCancelRequest{.request_id = "c", .reason = "r", .requested_by = "s", .device_id = "d"};
  order.ready_soon = ExternalReadySoon{.request_id = "s", .requested_by = "s", .device_id = "d"};
  order.decision_request = ExternalDecisionRequest{.request_id = "q",
                                                   .action = "accept",
                                                   .decision_point = "front",
                                                   .requested_by = "s",
                                                   .device_id = "d"};
  // A prefix is enough, because the keys from `id` onwards were compared in full above. Leaving
  // out applies to a request as a whole: once it is present, its own unset fields, such as
  // `error`, are written as null.
  EXPECT_TRUE(json::to_text(order).starts_with(
      R"({"decisionRequest":{"requestId":"q","action":"accept","decisionPoint":"front","prepTimeMinutes":null,)"
      R"("reason":null,"requestedBy":"s","deviceId":"d","error":null},)"
      R"("readySoon":{"requestId":"s","requestedBy":"s","deviceId":"d"},)"
      R"("cancelRequest":{"requestId":"c","reason":"r","requestedBy":"s","deviceId":"d"},"id":"w-1",)"));
}

TEST(PlatformOrderView, ReadsTheRowsOfAnOlderMasterWithoutRequestsOrPicking) {
  auto text = json::to_text(pending_order());
  // The comma goes with the key, and `picking` is the last one, so what remains is still valid
  // JSON. If the writer stopped producing exactly this text, `find` would return npos and `erase`
  // would throw.
  text.erase(text.find(R"(,"picking":null)"), std::string_view(R"(,"picking":null)").size());
  const auto view = json::from_text<ExternalOrderView>(text);
  // Must stop the test on failure, because the lines below dereference the result.
  ASSERT_TRUE(view) << view.error().message;
  EXPECT_FALSE(view->picking);
  EXPECT_FALSE(view->decision_request || view->ready_soon || view->cancel_request);
  // Writing the view again brings `"picking":null` back, so a missing key and a null one read
  // alike.
  EXPECT_EQ(json::to_text(*view), json::to_text(pending_order()));
}

TEST(PlatformOrderView, AnAddressHoldsOnlyWhatItWasGivenAndAPointThatIsNoNumberIsNull) {
  // Unlike the order around it, an address leaves out what is unset, down to `{}` for an empty
  // one.
  const ExternalDeliveryAddress city_only{.city = "Tbilisi"};
  EXPECT_EQ(json::to_text(city_only), R"({"city":"Tbilisi"})");
  EXPECT_EQ(json::to_text(ExternalDeliveryAddress{}), "{}");
  // JSON has no NaN, so the latitude becomes null while its key and the longitude stay.
  const ExternalDeliveryAddress pinned{
      .coordinates = ExternalCoordinates{.lat = std::numeric_limits<double>::quiet_NaN(), .lng = 44.8}};
  EXPECT_EQ(json::to_text(pinned), R"({"coordinates":{"lat":null,"lng":44.8}})");
  // Column 12 is the closing brace: a missing key is known only once the object ends.
  EXPECT_EQ(read_text<ExternalCoordinates>(R"({"lat":41.7})"), "missing field `lng` at line 1 column 12");
  EXPECT_EQ(json::to_text(ExternalPlatformBrand{.key = "TB_KW"}), R"({"key":"TB_KW"})");
  EXPECT_EQ(read_text<ExternalOrderStateStamp>(R"({"state":"ready"})"),
            "missing field `at` at line 1 column 17");
}

TEST(PlatformOrderView, KeepsThreeDifferentAnswersAboutPromotions) {
  // An applied state with no campaigns stays distinct from `notReported`, and a campaign without a
  // name survives as `{}`. The unknown state is reported at column 15, the closing quote of its
  // value.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {R"({"state":"notReported"})", R"({"state":"notReported"})"},
      {R"({"state":"unresolved"})", R"({"state":"unresolved"})"},
      {R"({"state":"applied","campaigns":[]})", R"({"state":"applied","campaigns":[]})"},
      {R"({"state":"applied","campaigns":[{"name":"Two for one"},{}]})",
       R"({"state":"applied","campaigns":[{"name":"Two for one"},{}]})"},
      {R"({"state":"none"})",
       "unknown variant `none`, expected one of `notReported`, `unresolved`, `applied` at line 1 column 15"},
  };
  for (const auto& [text, outcome] : cases) EXPECT_EQ(read_text<ExternalOrderPromotionState>(text), outcome);
}

TEST(PickingView, WhenReleasedKeepsTheBagAndNamesNobody) {
  // Released: nobody holds the claim, and the bag stays as it was.
  const ExternalOrderPickingView released{.packed = {{.external_id = "beer", .count = 2}},
                                          .unavailable = {"soup"},
                                          .updated_at = "2026-03-10T12:05:00.000Z"};
  // The three claim keys are written as null rather than dropped, and the unset replacements as an
  // empty list.
  EXPECT_EQ(json::to_text(released),
            R"({"pickerStaffId":null,"pickerDeviceId":null,"claimedAt":null,)"
            R"("packed":[{"externalId":"beer","count":2}],"unavailable":["soup"],"replacements":[],)"
            R"("updatedAt":"2026-03-10T12:05:00.000Z"})");
}

TEST(KioskRecords, WriteAReasonThatIsNoneAsNull) {
  EXPECT_EQ(json::to_text(KioskPauseView{.paused = false, .changed_by_staff_id = "s", .changed_at = "t"}),
            R"({"paused":false,"reason":null,"changedByStaffId":"s","changedAt":"t"})");
  EXPECT_EQ(json::to_text(KioskMaintenanceLatest{.device_id = "k", .action = "unlocked", .occurred_at = "t"}),
            R"({"deviceId":"k","action":"unlocked","occurredAt":"t"})");
  // The event payload is turned into a value first and then dumped; with only the staff id set,
  // that is its single key.
  EXPECT_EQ(json::to_value(KioskPausedPayload{.by_staff_id = "s"}).dump(), R"({"byStaffId":"s"})");
}

}  // namespace
}  // namespace tessaron
