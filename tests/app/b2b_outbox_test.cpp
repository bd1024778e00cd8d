/*
 * Runs the tax document ledger's commands against an application that can be restarted in the
 * middle of the work. The first tests settle who may use the ledger and how refusals are worded;
 * the last follows one invoice from the queue through claim, draft and issue. A test clock decides
 * when a claimed document may be claimed again, so time moves only where a test moves it.
 */
#include "app/device_profile.h"
#include "base/log.h"
#include "support/app/app_test.h"

namespace tessaron::test {
namespace {

using namespace std::chrono_literals;

// The draft is JSON text inside JSON, hence the escaped quotes. Its single line of 1250 equals
// `grossTotal`, and the ledger checks that the two agree.
constexpr auto invoice =
    R"({"request":{"kind":"invoice","orderId":"o1","customerId":null,"buyerTin":"205000000","buyerName":"Kartli",)"
    R"("buyerVerified":true,"businessDate":"2026-03-14","draft":"{\"lines\":[{\"amount\":1250}]}",)"
    R"("grossTotal":1250,"prevDocumentId":null,"requestedBy":"ana"}})";

/// Every command of the ledger, with arguments that it reads.
constexpr std::pair<const char*, const char*> ledger_commands[] = {
    {"b2b_enqueue", invoice},
    {"b2b_document_get", R"({"id":"d"})"},
    {"b2b_documents_list", R"({"filter":{},"limit":100,"offset":0})"},
    {"b2b_documents_for_order", R"({"orderId":"o1"})"},
    {"b2b_history_for_order", R"({"orderId":"o1"})"},
    {"b2b_documents_for_customer", R"({"customerId":"c1","limit":20})"},
    {"b2b_next_batch", R"({"limit":3})"},
    {"b2b_reconcile_candidates", R"({"withinDays":30,"limit":10})"},
    {"b2b_set_buyer", R"({"id":"d","tin":"1","name":"n"})"},
    {"b2b_mark_drafted", R"({"id":"d","rsgeId":"9"})"},
    {"b2b_mark_issued", R"({"id":"d","rsgeNumber":null})"},
    {"b2b_mark_closed", R"({"id":"d","actor":""})"},
    {"b2b_mark_failed", R"({"id":"d","error":"e","classification":"retryable"})"},
    {"b2b_mark_reconciled", R"({"id":"d","status":"confirmed","rsgeNumber":null})"},
    {"b2b_cancel", R"({"id":"d","actor":""})"},
    {"b2b_mark_cancel_requested", R"({"id":"d","actor":""})"},
    {"b2b_retry", R"({"id":"d","actor":""})"},
};

class B2bLedger : public AppTest {};

TEST_F(B2bLedger, EveryCommandIsTheMastersAlone) {
  // The arguments have to be readable: a command whose arguments do not read fails on them first,
  // and the role would go untested.
  for (const auto& [command, arguments] : ledger_commands) {
    EXPECT_EQ(failure(command, arguments), "device not set up") << command;
  }
  start_as_paired();
  for (const auto& [command, arguments] : ledger_commands) {
    EXPECT_EQ(answer(command, arguments),
              R"({"status":"error","error":{"kind":"internal","message":"master-only operation"}})")
        << command;
  }
}

TEST_F(B2bLedger, TrainingRaisesNoTaxDocuments) {
  must(app::save_device_profile(
      data_directory,
      {.role = "master",
       .device_name = "Till",
       .db_file = "training.db",
       .training = TrainingInfo{.started_at = "2026-03-14T11:00:00Z", .started_by_staff_id = "ana"}}));
  // The profile is read at the start, so it has to be saved before this.
  must(start());
  EXPECT_EQ(failure("b2b_enqueue", invoice), "tax documents are not raised in training — nothing was queued");
  // Reading stays allowed in training, and the empty list confirms that the refusal left no
  // document behind.
  EXPECT_EQ(invoke("b2b_documents_list", R"({"filter":{},"limit":10,"offset":0})"),
            json::Value(json::Array{}));
}

TEST_F(B2bLedger, ARefusalIsAnInternalErrorWhoseReasonIsLogged) {
  invoke("setup_master");
  std::vector<std::string> logged;
  // Keeps error lines only, so the count below is one line for each refusal. The front end is told
  // just "internal error".
  const log::Listener listener([&](log::Level level, std::string_view line) {
    if (level == log::Level::Error) logged.emplace_back(line);
  });
  EXPECT_EQ(answer("b2b_cancel", R"({"id":"nope","actor":"ana"})"),
            R"({"status":"error","error":{"kind":"internal","message":"internal error"}})");
  auto bad = parsed(invoice);
  // The request is copied out, altered and put back. The lines still add up to 1250, so a total of
  // 1251 breaks the ledger's rule.
  bad.set("request", [&] {
    auto request = bad["request"];
    request.set("grossTotal", 1251);
    return request;
  }());
  EXPECT_EQ(failure("b2b_enqueue", bad.dump()), "internal error");
  EXPECT_EQ(failure("b2b_mark_failed", R"({"id":"nope","error":"e","classification":"soon"})"),
            "internal error");
  ASSERT_EQ(logged.size(), 3u);
  EXPECT_THAT(logged[0], testing::HasSubstr("engine failure: internal: NotFound: no b2b document nope"));
  EXPECT_THAT(logged[1],
              testing::HasSubstr("Invariant: the lines add up to 1250 but the document says 1251"));
  // For the third refusal the log names the unknown document, not the classification `soon`.
  EXPECT_THAT(logged[2], testing::HasSubstr("NotFound: no b2b document nope"));

  // An argument that does not read stops the command before the ledger sees it.
  bad = parsed(invoice);
  bad.set("request", [&] {
    auto request = bad["request"];
    request.erase("buyerVerified");
    return request;
  }());
  // Only the start is compared, since the message goes on with a position in the text.
  EXPECT_THAT(failure("b2b_enqueue", bad.dump()),
              testing::StartsWith(
                  "invalid args `request` for command `b2b_enqueue`: missing field `buyerVerified` at "));
  // `rsgeNumber` may be left out, so the call reaches the ledger and fails there, as no document
  // `d` exists. `actor` in the next call may not, and is refused while the arguments are read.
  EXPECT_EQ(failure("b2b_mark_issued", R"({"id":"d"})"), "internal error");  // a missing number is none
  EXPECT_EQ(
      failure("b2b_mark_closed", R"({"id":"d"})"),
      "invalid args `actor` for command `b2b_mark_closed`: command b2b_mark_closed missing required key actor");
  // A limit of -1 is accepted, and the list is empty because the altered invoices were refused.
  EXPECT_EQ(invoke("b2b_documents_list", R"({"filter":{},"limit":-1,"offset":0})"),
            json::Value(json::Array{}));
}

TEST_F(B2bLedger, WhatWasAnsweredOrClaimedSurvivesARestart) {
  invoke("setup_master");
  const auto queued = invoke("b2b_enqueue", invoice);
  const auto id = queued["id"].string_or();
  // The key joins the kind, the order and a number: `invoice`, `o1`, `0`.
  EXPECT_EQ(queued["idempotencyKey"], "invoice:o1:0");

  // The host goes down right after the answer, and again right after a claim.
  must(start());
  // Queuing the same invoice again yields the document already there, so a front end that lost the
  // answer can repeat the request.
  EXPECT_EQ(invoke("b2b_enqueue", invoice)["id"], id);
  EXPECT_EQ(invoke("b2b_next_batch", R"({"limit":3})")[0]["attempts"], 1);
  must(start());
  // The claim was stored before the restart and the clock has not moved, so the document is not
  // handed out twice.
  EXPECT_EQ(invoke("b2b_next_batch", R"({"limit":3})"), json::Value(json::Array{}));

  // Saved at the service, then down before the issue was marked: the next claim a minute on brings the
  // document back as drafted, under the same transaction id, for the drain to read or repeat.
  invoke("b2b_mark_drafted", fmt::format(R"({{"id":"{}","rsgeId":"9001"}})", id));
  must(start());
  // One minute is enough for the earlier claim to lapse.
  clock.set(clock.now() + 1min);
  const auto again = invoke("b2b_next_batch", R"({"limit":3})");
  // Stops the test here if the batch is empty, since the lines below index into it.
  ASSERT_EQ(again.elements().size(), 1u);
  EXPECT_EQ(again[0]["status"], "drafted");
  EXPECT_EQ(again[0]["rsgeId"], "9001");
  EXPECT_EQ(again[0]["idempotencyKey"], "invoice:o1:0");
  // The count stands at 1 after this claim, as it did after the first.
  EXPECT_EQ(again[0]["attempts"], 1);

  invoke("b2b_mark_issued", fmt::format(R"({{"id":"{}","rsgeNumber":"EA-9"}})", id));
  const auto history = invoke("b2b_history_for_order", R"({"orderId":"o1"})");
  std::string acts;
  for (const auto& entry : history.elements()) acts += entry["act"].string_or() + " ";
  // Claims and restarts leave no entry in the history; only the three acts do.
  EXPECT_EQ(acts, "requested drafted issued ");
  // The act is recorded as `issued`, while the document's status becomes `activated`.
  EXPECT_EQ(invoke("b2b_document_get", fmt::format(R"({{"id":"{}"}})", id))["status"], "activated");
}

}  // namespace
}  // namespace tessaron::test
