#include <gtest/gtest.h>

#include "json/json.h"
#include "model/b2b_document.h"
#include "support/support.h"

/// What a sheet hands over to queue a tax document, and how the ledger's rows cross to the front end.
namespace tessaron {
namespace {

using test::expect_reads;

constexpr std::string_view invoice =
    R"({"kind":"invoice","orderId":"o1","customerId":"c1","buyerTin":"205","buyerName":"Kartli",)"
    R"("buyerVerified":true,"businessDate":"2026-03-10","draft":"{\"lines\":[]}","grossTotal":1250,)"
    R"("prevDocumentId":null,"requestedBy":"ana"})";

constexpr std::string_view read_back =
    R"({"businessDate":"2026-03-10","buyerName":"Kartli","buyerTin":"205","buyerVerified":true,)"
    R"("customerId":"c1","draft":"{\"lines\":[]}","grossTotal":1250,"kind":"invoice","orderId":"o1",)"
    R"("prevDocumentId":null,"requestedBy":"ana"})";

std::string with(std::string_view key, std::string_view value) {
  auto request = test::parsed(invoice);
  request.set(std::string(key), test::parsed(value));
  return request.dump();
}

TEST(B2bEnqueueRequests, ReadWhatTheSheetSendsAndNameWhatIsWrong) {
  const auto lacking = [](std::initializer_list<std::string_view> keys) {
    auto value = test::parsed(invoice);
    for (const auto key : keys) value.erase(key);
    return value.dump();
  };
  expect_reads<B2bEnqueueRequest>({
      {invoice, read_back},
      {R"({"kind":"waybill","buyerVerified":true,"businessDate":"2026-03-10","draft":"{}","grossTotal":-5,)"
       R"("requestedBy":"","gross_total":"x"})",
       R"({"businessDate":"2026-03-10","buyerName":null,"buyerTin":null,"buyerVerified":true,"customerId":null,)"
       R"("draft":"{}","grossTotal":-5,"kind":"waybill","orderId":null,"prevDocumentId":null,"requestedBy":""})"},
      {R"(["invoice","o1","c1","205","Kartli",true,"2026-03-10","{\"lines\":[]}",1250,null,"ana"])",
       read_back},
      {R"(["invoice","o1","c1","205","Kartli",true,"2026-03-10","{\"lines\":[]}",1250,null])",
       "invalid length 10, expected struct B2bEnqueueRequest with 11 elements"},
      {lacking({"buyerVerified"}), "missing field `buyerVerified`"},
      {lacking({"kind", "requestedBy"}), "missing field `kind`"},
      {with("buyerVerified", "null"), "invalid type: null, expected a boolean"},
      {with("draft", R"({"lines":[]})"), "invalid type: map, expected a string"},
      {with("grossTotal", "1250.0"), "invalid type: floating point `1250.0`, expected i64"},
      {with("grossTotal", R"("1250")"), R"(invalid type: string "1250", expected i64)"},
      {with("grossTotal", "9223372036854775808"),
       "invalid value: integer `9223372036854775808`, expected i64"},
      {R"({"buyer_verified":true,"kind":"invoice"})", "missing field `buyerVerified`"},
      {"7", "invalid type: integer `7`, expected struct B2bEnqueueRequest"},
  });
}

TEST(B2bEnqueueRequests, TheLedgerFilterTakesAnyFieldOrNone) {
  expect_reads<B2bDocumentFilter>({
      {"{}", R"({"fromDate":null,"kind":null,"orderId":null,"status":null,"toDate":null})"},
      {R"({"status":"error","kind":null,"fromDate":"2026-03-01"})",
       R"({"fromDate":"2026-03-01","kind":null,"orderId":null,"status":"error","toDate":null})"},
  });
}

TEST(B2bDocumentRows, WriteEveryKeyInOrderWithNullForWhatIsAbsent) {
  const B2bDocumentRow waybill{.id = "d1",
                               .idempotency_key = "waybill:x:0",
                               .kind = B2bKind::Waybill,
                               .buyer_verified = true,
                               .business_date = "2026-03-10",
                               .draft = "{\"note\":\"a \\\"b\\\"\\nc\"}",
                               .gross_total = 500,
                               .status = B2bStatus::Queued,
                               .requested_by = "",
                               .requested_at = "t",
                               .updated_at = "t"};
  EXPECT_EQ(json::to_text(waybill),
            R"({"id":"d1","idempotencyKey":"waybill:x:0","kind":"waybill","orderId":null,"customerId":null,)"
            R"("buyerTin":null,"buyerName":null,"buyerVerified":true,"businessDate":"2026-03-10",)"
            R"("draft":"{\"note\":\"a \\\"b\\\"\\nc\"}","grossTotal":500,"status":"queued","attempts":0,)"
            R"("nextAttemptAt":null,"lastError":null,"rsgeId":null,"rsgeNumber":null,"prevDocumentId":null,)"
            R"("requestedBy":"","requestedAt":"t","issuedAt":null,"updatedAt":"t"})");
  EXPECT_EQ(json::to_text(B2bHistoryEntry{.id = 3,
                                          .document_id = "d1",
                                          .at = "t",
                                          .act = B2bAct::Drafted,
                                          .status = B2bStatus::Drafted,
                                          .detail = R"({"externalId":"9"})"}),
            R"({"id":3,"documentId":"d1","at":"t","actor":null,"act":"drafted","status":"drafted",)"
            R"("detail":"{\"externalId\":\"9\"}"})");
}

}  // namespace
}  // namespace tessaron
