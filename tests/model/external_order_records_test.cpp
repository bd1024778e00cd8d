#include <gtest/gtest.h>

#include "json/json.h"
#include "model/external_order.h"
#include "model/external_picking.h"
#include "model/external_request.h"
#include "support/support.h"

/// What a platform order's life after receipt is made of: the decisions, the almost-ready notice, the cancel,
/// the picking, its state and courier, as the intake service sends them, as the log keeps them, and as a
/// screen reads the stored requests back.
namespace tessaron {
namespace {

template <class T>
constexpr auto* read = &test::read_value<T>;
template <class T>
constexpr auto* read_text = &test::read_text<T>;
using test::expect_cases;

TEST(PlatformDecisionRecords, AnAcceptNamesAtMostAPreparationTime) {
  expect_cases({
      {read<ExternalOrderAcceptPayload>, R"({"externalOrderId":"o"})", R"({"externalOrderId":"o"})"},
      {read<ExternalOrderAcceptPayload>, R"({"externalOrderId":"o","prepTimeMinutes":null})",
       R"({"externalOrderId":"o"})"},
      {read<ExternalOrderAcceptPayload>, R"(["o"])", R"({"externalOrderId":"o"})"},
      {read<ExternalOrderAcceptPayload>, R"({"externalOrderId":"o","prepTimeMinutes":-5})",
       R"({"externalOrderId":"o","prepTimeMinutes":-5})"},
      {read<ExternalOrderAcceptPayload>, R"({"externalOrderId":"o","prepTimeMinutes":20.5})",
       "invalid type: floating point `20.5`, expected i64"},
      {read<ExternalOrderAcceptPayload>, R"({"externalOrderId":"o","staff":"s"})",
       "unknown field `staff`, expected `externalOrderId` or `prepTimeMinutes`"},
      {read<ExternalOrderAcceptPayload>, "[]",
       "invalid length 0, expected struct ExternalOrderAcceptPayload with 2 elements"},
      {read<ExternalOrderAcceptPayload>, R"(["o",1,2])",
       "invalid length 3, expected fewer elements in array"},
      {read<ExternalOrderAcceptedPayload>, R"(["o","l"])",
       "invalid length 3, expected struct ExternalOrderAcceptedPayload with 4 elements"},
      {read<ExternalOrderAcceptedPayload>, R"(["o","l",null,"s"])",
       R"({"acceptedByStaffId":"s","externalOrderId":"o","localOrderId":"l"})"},
      {read<ExternalOrderAcceptedPayload>,
       R"({"externalOrderId":"o","localOrderId":"l","acceptedByStaffId":"s","platform":"x"})",
       R"({"acceptedByStaffId":"s","externalOrderId":"o","localOrderId":"l"})"},
      {read<ExternalOrderAcceptedPayload>, R"({"externalOrderId":"o"})", "missing field `localOrderId`"},
  });
}

TEST(PlatformDecisionRecords, ARejectionNeedsItsReasonAndItsAuthor) {
  expect_cases({
      {read<ExternalOrderRejectPayload>, R"({"externalOrderId":"o"})", "missing field `reason`"},
      {read<ExternalOrderRejectPayload>, R"({"externalOrderId":"o","reason":null})",
       "invalid type: null, expected a string"},
      {read<ExternalOrderRejectPayload>, R"({"externalOrderId":"o","reason":""})",
       R"({"externalOrderId":"o","reason":""})"},
      {read<ExternalOrderRejectPayload>, R"({"externalOrderId":"o","reason":"x","by":"s"})",
       "unknown field `by`, expected `externalOrderId` or `reason`"},
      {read<ExternalOrderRejectedPayload>, R"({"externalOrderId":"o","reason":"x"})",
       "missing field `rejectedByStaffId`"},
      {read<ExternalOrderRejectedPayload>, R"(["o","x"])",
       "invalid length 2, expected struct ExternalOrderRejectedPayload with 3 elements"},
  });
}

TEST(PlatformDecisionRecords, ADecisionRequestReadsAnyWordsAndKeepsEveryKeyWhenStored) {
  constexpr std::string_view decision_keys =
      "`externalOrderId`, `action`, `decisionPoint`, `prepTimeMinutes`, `reason`";
  const auto unknown = fmt::format("unknown field `requestId`, expected one of {}", decision_keys);
  expect_cases({
      {read<ExternalDecisionPayload>, R"({"externalOrderId":"o","action":"maybe","decisionPoint":"roof"})",
       R"({"action":"maybe","decisionPoint":"roof","externalOrderId":"o"})"},
      {read<ExternalDecisionPayload>, R"(["o","accept","front"])",
       R"({"action":"accept","decisionPoint":"front","externalOrderId":"o"})"},
      {read<ExternalDecisionPayload>, R"(["o","accept"])",
       "invalid length 2, expected struct ExternalDecisionPayload with 5 elements"},
      {read<ExternalDecisionPayload>,
       R"({"externalOrderId":"o","action":"accept","decisionPoint":"front","requestId":"r"})", unknown},
      {read<ExternalDecisionRequest>,
       R"({"requestId":"r","action":"accept","decisionPoint":"expo","requestedBy":"kds","deviceId":"d",)"
       R"("note":1})",
       R"({"action":"accept","decisionPoint":"expo","deviceId":"d","error":null,"prepTimeMinutes":null,)"
       R"("reason":null,"requestId":"r","requestedBy":"kds"})"},
      {read<ExternalDecisionRequest>, R"(["r","accept","expo",null,null,"kds","d"])",
       "invalid length 7, expected struct ExternalDecisionRequest with 8 elements"},
      {read<ExternalDecisionRequest>, R"(["r","accept","expo",null,null,"kds","d",null])",
       R"({"action":"accept","decisionPoint":"expo","deviceId":"d","error":null,"prepTimeMinutes":null,)"
       R"("reason":null,"requestId":"r","requestedBy":"kds"})"},
      {read_text<ExternalDecisionRequest>,
       R"({"requestId":"r","action":"reject","decisionPoint":"front","reason":"x","requestedBy":"s",)"
       R"("deviceId":"d","error":"timeout"})",
       R"({"requestId":"r","action":"reject","decisionPoint":"front","prepTimeMinutes":null,"reason":"x",)"
       R"("requestedBy":"s","deviceId":"d","error":"timeout"})"},
      {read_text<ExternalDecisionRequest>,
       R"({"requestId":"r","requestId":"q","action":"a","decisionPoint":"p","requestedBy":"s","deviceId":"d"})",
       "duplicate field `requestId` at line 1 column 28"},
      {read<ExternalDecisionRequestedPayload>, R"({"externalOrderId":"o"})",
       "invalid type: null, expected struct ExternalDecisionRequest"},
  });
}

TEST(PlatformDecisionRecords, TheThreeFailureReportsAreStrictAndNameThemselves) {
  expect_cases({
      {read<ExternalDecisionFailedPayload>, R"({"externalOrderId":"o","requestId":"r"})",
       "missing field `error`"},
      {read<ExternalDecisionFailedPayload>, R"({"externalOrderId":"o","requestId":"r","error":null})",
       "invalid type: null, expected a string"},
      {read<ExternalDecisionFailedPayload>,
       R"({"externalOrderId":"o","requestId":"r","error":"x","platform":"p"})",
       "unknown field `platform`, expected one of `externalOrderId`, `requestId`, `error`"},
      {read<ExternalDecisionFailedPayload>, R"(["o","r","x","y"])",
       "invalid length 4, expected fewer elements in array"},
      {read<ExternalDecisionFailedPayload>, "1",
       "invalid type: integer `1`, expected struct ExternalDecisionFailedPayload"},
      {read<ExternalReadySoonFailedPayload>, R"(["o","c-1"])",
       "invalid length 2, expected struct ExternalReadySoonFailedPayload with 3 elements"},
      {read<ExternalReadySoonFailedPayload>, R"({"externalOrderId":"o","requestId":"r","sentAt":"t"})",
       "unknown field `sentAt`, expected one of `externalOrderId`, `requestId`, `error`"},
      {read<ExternalCancelFailedPayload>, R"({"externalOrderId":"o","requestId":"r","error":"x","code":1})",
       "unknown field `code`, expected one of `externalOrderId`, `requestId`, `error`"},
      {read<ExternalCancelFailedPayload>, R"({"externalOrderId":"o","requestId":"r"})",
       "missing field `error`"},
  });
}

TEST(PlatformReadySoonRecords, TheNoticeLeavesOutWhatHasNotHappened) {
  expect_cases({
      {read<ExternalReadySoonPayload>, "{}", "missing field `externalOrderId`"},
      {read<ExternalReadySoonPayload>, R"({"externalOrderId":"o-1","note":"x"})",
       "unknown field `note`, expected `externalOrderId`"},
      {read<ExternalReadySoonPayload>, R"({"externalOrderId":42})",
       "invalid type: integer `42`, expected a string"},
      {read<ExternalReadySoonPayload>, R"(["o-1"])", R"({"externalOrderId":"o-1"})"},
      {read<ExternalReadySoonPayload>, "[]",
       "invalid length 0, expected struct ExternalReadySoonPayload with 1 element"},
      {read<ExternalReadySoonPayload>, R"(["o-1","x"])",
       "invalid length 2, expected fewer elements in array"},
      {read<ExternalReadySoon>, R"({"requestId":"c-1","requestedBy":"kds","deviceId":"d-1","note":"x"})",
       R"({"deviceId":"d-1","requestId":"c-1","requestedBy":"kds"})"},
      {read<ExternalReadySoon>, "{}", "missing field `requestId`"},
      {read<ExternalReadySoon>, R"({"requestId":"c-1","deviceId":"d-1"})", "missing field `requestedBy`"},
      {read<ExternalReadySoon>, R"(["c-1","kds"])",
       "invalid length 2, expected struct ExternalReadySoon with 5 elements"},
      {read<ExternalReadySoon>, R"(["c-1","kds","d-1",null,"timeout"])",
       R"({"deviceId":"d-1","error":"timeout","requestId":"c-1","requestedBy":"kds"})"},
      {read<ExternalReadySoon>, R"(["c-1","kds","d-1",null,null,null])",
       "invalid length 6, expected fewer elements in array"},
      {read_text<ExternalReadySoon>, R"({"error":"x","requestId":"c-1","requestedBy":"kds","deviceId":"d"})",
       R"({"requestId":"c-1","requestedBy":"kds","deviceId":"d","error":"x"})"},
      {read_text<ExternalReadySoon>, R"({"requestId":"c-1","requestedBy":"kds"})",
       "missing field `deviceId` at line 1 column 39"},
      {read<ExternalReadySoonSentPayload>, R"({"externalOrderId":"o","requestId":"r"})",
       "missing field `sentAt`"},
      {read<ExternalReadySoonSentPayload>,
       R"({"externalOrderId":"o","requestId":"r","sentAt":"t","error":"e"})",
       "unknown field `error`, expected one of `externalOrderId`, `requestId`, `sentAt`"},
      {read<ExternalReadySoonRequestedPayload>, R"({"externalOrderId":"o"})",
       "invalid type: null, expected struct ExternalReadySoon"},
      {read<ExternalReadySoonRequestedPayload>, R"({"request":["c-1","kds","d-1"]})",
       "invalid type: null, expected a string"},
  });
}

TEST(PlatformCancelRecords, ACancelRequestCarriesItsApprovalButStoresOnlyTheApprover) {
  constexpr std::string_view request_keys = "one of `externalOrderId`, `reason`, `approval`";
  expect_cases({
      {read<ExternalCancelRequestPayload>,
       R"({"externalOrderId":"e1","reason":"out of stock","approval":null})",
       R"({"externalOrderId":"e1","reason":"out of stock"})"},
      {read<ExternalCancelRequestPayload>, R"(["e1","out of stock"])",
       R"({"externalOrderId":"e1","reason":"out of stock"})"},
      {read<ExternalCancelRequestPayload>, R"({"reason":"x"})", "missing field `externalOrderId`"},
      {read<ExternalCancelRequestPayload>, R"({"externalOrderId":"e1","reason":"x","note":"y"})",
       fmt::format("unknown field `note`, expected {}", request_keys)},
      {read<ExternalCancelRequestPayload>, R"({"zone":1,"externalOrderId":5})",
       "invalid type: integer `5`, expected a string"},
      {read<ExternalCancelRequestPayload>,
       R"({"externalOrderId":"e1","reason":"x","approval":{"staffId":"m"}})", "missing field `pinProof`"},
      {read<ExternalCancelRequestPayload>, R"({"externalOrderId":"e1","reason":"x","approval":7})",
       "invalid type: integer `7`, expected struct Approval"},
      {read<ExternalCancelRequestPayload>, R"(["e1","x",["m","1234"]])",
       R"({"approval":{"pinProof":"1234","staffId":"m"},"externalOrderId":"e1","reason":"x"})"},
      {read<ExternalCancelRequestPayload>, R"(["e1"])",
       "invalid length 1, expected struct ExternalCancelRequestPayload with 3 elements"},
      {read<ExternalCancelRequestPayload>, R"(["e1","x",null,0])",
       "invalid length 4, expected fewer elements in array"},
      {read<ExternalCancelRequest>, R"({"requestId":"r1","reason":"x","requestedBy":"s1","approvedBy":null})",
       "missing field `deviceId`"},
      {read<ExternalCancelRequest>,
       R"({"requestId":"r1","reason":"x","requestedBy":"s1","deviceId":"d1","source":"till"})",
       R"({"deviceId":"d1","reason":"x","requestId":"r1","requestedBy":"s1"})"},
      {read<ExternalCancelRequest>, R"(["r1","x","s1"])",
       "invalid length 4, expected struct ExternalCancelRequest with 6 elements"},
      {read<ExternalCancelRequest>, R"(["r1","x","s1",null])",
       "invalid length 4, expected struct ExternalCancelRequest with 6 elements"},
      {read<ExternalCancelRequest>, R"(["r1","x","s1",null,"d1"])",
       R"({"deviceId":"d1","reason":"x","requestId":"r1","requestedBy":"s1"})"},
      {read<ExternalCancelRequest>, R"(["r1","x","s1",null,"d1",null,null])",
       "invalid length 7, expected fewer elements in array"},
      {read_text<ExternalCancelRequest>,
       R"({"requestId":"r1","reason":"x","requestedBy":"s1","deviceId":"d1","reason":"y"})",
       "duplicate field `reason` at line 1 column 74"},
      {read<ExternalCancelRequestedPayload>, R"({"externalOrderId":"e1","request":null})",
       "invalid type: null, expected struct ExternalCancelRequest"},
      {read<ExternalCancelRequestedPayload>,
       R"({"externalOrderId":"e1","note":1,"request":["r1","x","s1",null,"d1"]})",
       R"({"externalOrderId":"e1","request":{"deviceId":"d1","reason":"x","requestId":"r1","requestedBy":"s1"}})"},
      {read_text<ExternalCancelRequest>,
       R"({"error":"refused","requestId":"r1","reason":"x","requestedBy":"s1","approvedBy":"m","deviceId":"d1"})",
       R"({"requestId":"r1","reason":"x","requestedBy":"s1","approvedBy":"m","deviceId":"d1","error":"refused"})"},
  });
}

TEST(PlatformCancelRecords, ACancellationAndAMissedCollectionNameTheLocalOrderWhenThereIsOne) {
  expect_cases({
      {read<ExternalOrderCancelPayload>, R"({"externalOrderId":"e1"})", R"({"externalOrderId":"e1"})"},
      {read<ExternalOrderNotCollectPayload>, R"({"externalOrderId":"e1"})", R"({"externalOrderId":"e1"})"},
      {read<ExternalOrderCancelPayload>, R"({"externalOrderId":"e1","x":1})",
       "unknown field `x`, expected `externalOrderId` or `reason`"},
      {read<ExternalOrderNotCollectPayload>, R"({"externalOrderId":"e1","x":1})",
       "unknown field `x`, expected `externalOrderId` or `reason`"},
      {read<ExternalOrderCancelPayload>, "[]",
       "invalid length 0, expected struct ExternalOrderCancelPayload with 2 elements"},
      {read<ExternalOrderNotCollectPayload>, "[]",
       "invalid length 0, expected struct ExternalOrderNotCollectPayload with 2 elements"},
      {read<ExternalOrderCancelPayload>, R"(["e1","r","s"])",
       "invalid length 3, expected fewer elements in array"},
      {read<ExternalOrderCancelPayload>, "true",
       "invalid type: boolean `true`, expected struct ExternalOrderCancelPayload"},
      {read<ExternalOrderCancelledPayload>, R"(["e1"])", R"({"externalOrderId":"e1"})"},
      {read<ExternalOrderCancelledPayload>, R"({"externalOrderId":"e1","by":"x"})",
       R"({"externalOrderId":"e1"})"},
      {read<ExternalOrderNotCollectedPayload>, R"({"externalOrderId":"e1"})", "missing field `paymentType`"},
      {read<ExternalOrderNotCollectedPayload>, R"({"externalOrderId":"e1","paymentType":"card"})",
       "missing field `markedByStaffId`"},
      {read<ExternalOrderNotCollectedPayload>, R"(["e1",null,"cash_on_delivery","s1"])",
       R"({"externalOrderId":"e1","markedByStaffId":"s1","paymentType":"cash_on_delivery"})"},
      {read<ExternalOrderNotCollectedPayload>, R"(["e1"])",
       "invalid length 2, expected struct ExternalOrderNotCollectedPayload with 5 elements"},
  });
}

TEST(PlatformPickingRecords, APickingCarriesTheWholeBagSoFar) {
  constexpr std::string_view update_keys =
      "one of `externalOrderId`, `packed`, `unavailable`, `replacements`";
  expect_cases({
      {read<ExternalOrderPickClaimPayload>, R"({"externalOrderId":"o-1"})",
       R"({"externalOrderId":"o-1","takeover":false})"},
      {read<ExternalOrderPickClaimPayload>, R"({"externalOrderId":"o-1","takeover":null})",
       "invalid type: null, expected a boolean"},
      {read<ExternalOrderPickClaimPayload>, R"({"externalOrderId":"o-1","deviceId":"d-1"})",
       "unknown field `deviceId`, expected `externalOrderId` or `takeover`"},
      {read<ExternalOrderPickClaimPayload>, R"(["o-1",true,false])",
       "invalid length 3, expected fewer elements in array"},
      {read<ExternalOrderPickReleasePayload>, R"({"externalOrderId":"o-1","takeover":true})",
       "unknown field `takeover`, expected `externalOrderId`"},
      {read<ExternalOrderPickReleasePayload>, "[]",
       "invalid length 0, expected struct ExternalOrderPickReleasePayload with 1 element"},
      {read<ExternalOrderPickClaimedPayload>, R"({"externalOrderId":"o-1","deviceId":"d-1"})",
       "missing field `staffId`"},
      {read<ExternalOrderPickClaimedPayload>, R"(["o-1","s-1","d-1",null])",
       R"({"deviceId":"d-1","externalOrderId":"o-1","staffId":"s-1"})"},
      {read<ExternalOrderPickClaimedPayload>, R"(["o-1","s-1"])",
       "invalid length 2, expected struct ExternalOrderPickClaimedPayload with 4 elements"},
      {read<ExternalOrderPickReleasedPayload>, R"(["o-1"])",
       "invalid length 1, expected struct ExternalOrderPickReleasedPayload with 2 elements"},
      {read<ExternalOrderPickUpdatePayload>, R"({"externalOrderId":"o-1"})",
       R"({"externalOrderId":"o-1","packed":[],"replacements":[],"unavailable":[]})"},
      {read<ExternalOrderPickUpdatePayload>, R"({"externalOrderId":"o-1","packed":null})",
       "invalid type: null, expected a sequence"},
      {read<ExternalOrderPickUpdatePayload>, R"({"externalOrderId":"o-1","note":"x"})",
       fmt::format("unknown field `note`, expected {}", update_keys)},
      {read<ExternalOrderPickUpdatePayload>, R"(["o-1",[["l-1",2]]])",
       R"({"externalOrderId":"o-1","packed":[{"count":2,"externalId":"l-1"}],"replacements":[],)"
       R"("unavailable":[]})"},
      {read<ExternalOrderPickUpdatePayload>, R"({"externalOrderId":"o-1","packed":[{"externalId":"l-1"}]})",
       "missing field `count`"},
      {read<ExternalOrderPickUpdatePayload>, R"({"externalOrderId":"o-1","unavailable":[7]})",
       "invalid type: integer `7`, expected a string"},
      {read<ExternalOrderPickUpdatedPayload>, R"(["o-1","s-1","d-1",[],[]])",
       R"({"deviceId":"d-1","externalOrderId":"o-1","packed":[],"replacements":[],"staffId":"s-1",)"
       R"("unavailable":[]})"},
      {read<ExternalOrderPickUpdatedPayload>,
       R"({"externalOrderId":"o-1","staffId":"s","deviceId":"d","packed":[]})",
       "missing field `unavailable`"},
      {read<ExternalOrderPickUpdatedPayload>, R"(["o-1","s-1","d-1",[]])",
       "invalid length 4, expected struct ExternalOrderPickUpdatedPayload with 6 elements"},
      {read<ExternalOrderBasketAdjustedPayload>,
       R"({"externalOrderId":"o-1","deltaMinor":-450,"unavailable":[],"short":[]})",
       "missing field `replaced`"},
      {read<ExternalOrderBasketAdjustedPayload>,
       R"({"externalOrderId":"o-1","deltaMinor":-450,"unavailable":[],"short":[],"replaced":[]})",
       R"({"deltaMinor":-450,"externalOrderId":"o-1","replaced":[],"short":[],"unavailable":[]})"},
      {read<ExternalOrderBasketAdjustedPayload>, R"(["o-1",1.5,[],[],[]])",
       "invalid type: floating point `1.5`, expected i64"},
      {read<ExternalOrderBasketAdjustedPayload>, R"(["o-1",0,[],[]])",
       "invalid length 4, expected struct ExternalOrderBasketAdjustedPayload with 5 elements"},
  });
}

TEST(PlatformPickingRecords, ACountAndAReplacementReadTheSameFromTheirColumns) {
  expect_cases({
      {read<ExternalPickCount>, R"({"externalId":"l-1","count":-1})", R"({"count":-1,"externalId":"l-1"})"},
      {read<ExternalPickCount>, R"({"count":2})", "missing field `externalId`"},
      {read<ExternalPickCount>, R"(["l-1"])",
       "invalid length 1, expected struct ExternalPickCount with 3 elements"},
      {read<ExternalPickReplacement>, R"(["l-1","s-9","Tea",2,199])",
       R"({"forExternalId":"l-1","name":"Tea","qty":2,"sku":"s-9","unitPriceMinor":199})"},
      {read<ExternalPickReplacement>, R"(["l-1","s-9","Tea",2])",
       "invalid length 4, expected struct ExternalPickReplacement with 6 elements"},
      {read<ExternalPickReplacement>, R"(["l-1","s-9","Tea",2,"199"])",
       R"(invalid type: string "199", expected i64)"},
      {read<ExternalPickReplacement>, R"({"forExternalId":"l-1"})", "missing field `sku`"},
      {read_text<std::vector<ExternalPickCount>>, R"([{"externalId":"l-1","count":2,"note":"x"}])",
       R"([{"externalId":"l-1","count":2}])"},
      {read_text<std::vector<ExternalPickCount>>, R"([["l-1",2,1500]])",
       R"([{"externalId":"l-1","count":2,"qtyMilli":1500}])"},
  });
}

TEST(PlatformProgressRecords, StateCourierLeadAndRedactionReadAsTheyCame) {
  constexpr std::string_view courier_keys =
      "one of `externalOrderId`, `courierName`, `courierPhone`, `courierEtaAt`";
  expect_cases({
      {read<ExternalOrderStatusSyncPayload>, R"({"externalOrderId":"o"})", "missing field `state`"},
      {read<ExternalOrderStatusSyncPayload>, R"({"externalOrderId":"o","state":null})",
       "invalid type: null, expected a string"},
      {read<ExternalOrderStatusSyncPayload>, R"({"externalOrderId":"o","state":"ready","note":"x"})",
       "unknown field `note`, expected `externalOrderId` or `state`"},
      {read<ExternalOrderStatusSyncedPayload>, R"({"externalOrderId":"o","state":"ready","note":"x"})",
       R"({"externalOrderId":"o","state":"ready"})"},
      {read<ExternalOrderCourierAssignPayload>, R"(["o"])", R"({"externalOrderId":"o"})"},
      {read<ExternalOrderCourierAssignPayload>, R"(["o",null,"+1 555"])",
       R"({"courierPhone":"+1 555","externalOrderId":"o"})"},
      {read<ExternalOrderCourierAssignPayload>, R"({"externalOrderId":"o","deviceId":"d"})",
       fmt::format("unknown field `deviceId`, expected {}", courier_keys)},
      {read<ExternalOrderSetPrepLeadPayload>, R"({"externalOrderId":"o","prepLeadMinutes":-5})",
       R"({"externalOrderId":"o","prepLeadMinutes":-5})"},
      {read<ExternalOrderSetPrepLeadPayload>, R"({"externalOrderId":"o","prepLeadMinutes":30.5})",
       "invalid type: floating point `30.5`, expected i64"},
      {read<ExternalOrderRedactPayload>, "[]",
       "invalid length 0, expected struct ExternalOrderRedactPayload with 1 element"},
      {read<ExternalOrderRedactPayload>, R"(["o","p"])",
       "invalid length 2, expected fewer elements in array"},
      {read<ExternalOrderRedactedPayload>, R"({"externalOrderId":"o","localOrderId":null})",
       R"({"externalOrderId":"o"})"},
      {read_text<std::vector<ExternalOrderStateStamp>>,
       R"([{"state":"pending","at":"t1"},{"state":"ready","at":"t2","by":"x"}])",
       R"([{"state":"pending","at":"t1"},{"state":"ready","at":"t2"}])"},
  });
}

}  // namespace
}  // namespace tessaron
