/*
 * Drives the e-mail outbox through its commands, from the enqueue to the mark that a message was
 * sent, with a test mail server at the far end. A job goes through `enqueue`, then `claim`, which
 * leases the row and counts an attempt, then `send`, then a mark; the crash test cuts this path at
 * several points and checks what a later claim returns. Time comes from the fixture's `clock`, so
 * a lease runs out when a test advances it. The outbox commands need a device set up as master, so
 * a test calls `setup_master` before it expects them to work.
 */
#include <thread>

#include "app/device_profile.h"
#include "base/encoding.h"
#include "base/files.h"
#include "json/json.h"
#include "support/app/app_test.h"
#include "support/app/mail_server.h"

namespace tessaron::test {
namespace {

using namespace std::chrono_literals;

// These arguments are well formed, so a refusal comes from the device's role and not from reading
// them. The loops that build the expected text count to nine, the number of rows here; a new row
// must raise both.
constexpr std::string_view e_mail_commands[][2] = {
    {"email_enqueue",
     R"({"request":{"kind":"receipt","recipient":"a@b.c","language":"en","variant":"original-roll",)"
     R"("message":"{}","requestedBy":""}})"},
    {"email_outbox_list", R"({"filter":{},"limit":50,"offset":0})"},
    {"email_outbox_for_order", R"({"orderId":"o1"})"},
    {"email_outbox_next_batch", R"({"limit":5})"},
    {"email_outbox_mark_sent", R"({"id":"x","provider":"smtp"})"},
    {"email_outbox_mark_failed", R"({"id":"x","error":"e","classification":"retryable","provider":null})"},
    {"email_outbox_resend", R"({"id":"x","actor":""})"},
    {"email_outbox_cancel", R"({"id":"x","actor":""})"},
    {"email_outbox_strip_attachments", R"({"olderThanDays":90})"},
};

class EmailOutboxCommands : public AppTest {
 protected:
  std::string everyone() {
    std::string all;
    for (const auto& [command, arguments] : e_mail_commands)
      all += answer(std::string(command), std::string(arguments)) + "\n";
    return all;
  }

  // The recipient is part of the idempotency key, so different recipients give separate rows for
  // the same order.
  std::string enqueue(std::string_view recipient = "guest@example.com") {
    const auto request = json::Object{{"kind", "receipt"},
                                      {"subjectId", "o1"},
                                      {"orderId", "o1"},
                                      {"recipient", recipient},
                                      {"language", "en"},
                                      {"variant", "original-roll"},
                                      {"message", R"({"subject":"Receipt 17"})"},
                                      {"attachmentBase64", base64("%PDF-1.7 receipt")},
                                      {"requestedBy", "ana"}};
    return invoke("email_enqueue", json::to_text(json::Object{{"request", request}}))["id"].string_or();
  }

  // More than a query: it raises `attempts` and moves `nextAttemptAt` on, so a second call at the
  // same moment does not return the same rows.
  json::Value claim() { return invoke("email_outbox_next_batch", R"({"limit":5})"); }

  /// What a drain does with one claimed job over SMTP: the server's reply, or the failure.
  std::string send(const json::Value& job, const MailServer& server) {
    const auto& row = job["row"];
    // Nothing here identifies the row, yet repeated attempts are expected to carry the same
    // Message-ID. So these fields have to stay the same from one attempt to the next, and match
    // those written out in the crash test.
    const json::Object message{{"from", "Harbour <till@harbour.example>"},
                               {"to", row["recipient"]},
                               {"subject", "Receipt 17"},
                               {"text", "Thank you."},
                               {"attachmentFilename", "receipt.pdf"},
                               {"attachmentBase64", job["attachmentBase64"]}};
    const json::Object config{
        {"host", "localhost"}, {"port", server.port}, {"security", "starttls"}, {"username", "ana"}};
    return answer("email_smtp_send",
                  json::to_text(json::Object{
                      {"config", config}, {"secret", "hunter2-do-not-store"}, {"message", message}}));
  }
};

TEST_F(EmailOutboxCommands, LeaveOnlyFromTheMaster) {
  std::string not_set_up;
  for (int line = 0; line < 9; ++line)
    not_set_up += R"({"status":"error","error":{"kind":"internal","message":"device not set up"}})"
                  "\n";
  EXPECT_EQ(everyone(), not_set_up);

  start_as_paired();
  std::string replica;
  for (int line = 0; line < 9; ++line)
    replica += R"({"status":"error","error":{"kind":"internal","message":"master-only operation"}})"
               "\n";
  EXPECT_EQ(everyone(), replica);
}

TEST_F(EmailOutboxCommands, BadInputIsRefusedByNameAndStoresNothing) {
  invoke("setup_master");
  // Each pair holds arguments and a piece of the expected message. The third gives the request as
  // an array, which is read by position: nine values where the struct has ten.
  for (const auto& [arguments, error] : std::vector<std::pair<std::string, std::string>>{
           {R"({"request":{"kind":"receipt","language":"en","variant":"v","message":"{}"}})",
            "missing field `recipient`"},
           {R"({"request":{"kind":null,"recipient":"a@b.c","language":"en","variant":"v","message":"{}",)"
            R"("requestedBy":""}})",
            "a string"},
           {R"({"request":["receipt",null,null,null,"a@b.c","en","v","{}",null]})", "10 elements"},
           {R"({"request":"receipt"})", "struct EmailEnqueueRequest"},
       }) {
    EXPECT_THAT(failure("email_enqueue", arguments), testing::HasSubstr(error)) << arguments;
  }
  EXPECT_THAT(failure("email_outbox_list", R"({"filter":[],"limit":5,"offset":0})"),
              testing::HasSubstr("3 elements"));
  EXPECT_THAT(failure("email_outbox_list", R"({"filter":null,"limit":5,"offset":0})"),
              testing::HasSubstr("EmailOutboxFilter"));
  // Asked before the first good enqueue, so an empty list shows that the refused requests left no
  // row.
  EXPECT_EQ(invoke("email_outbox_list", R"({"filter":{},"limit":50,"offset":0})"), json::Array{});

  enqueue();
  // The second position of the filter is the kind, and null leaves a position open: "bill" finds
  // nothing, "receipt" finds the one row.
  EXPECT_EQ(invoke("email_outbox_list", R"({"filter":[null,"bill",null],"limit":5,"offset":0})"),
            json::Array{});
  EXPECT_EQ(
      invoke("email_outbox_list", R"({"filter":[null,"receipt",null],"limit":5,"offset":0})").array()->size(),
      1u);

  // These are refused while the arguments are read, before a connection is tried: a port one above
  // 65535, no security, a null config, no headers, a header of three strings.
  for (const auto& [command, arguments] : std::vector<std::pair<std::string, std::string>>{
           {"email_smtp_send", R"({"config":{"host":"h","port":65536,"security":"tls"},"message":{}})"},
           {"email_smtp_send", R"({"config":{"host":"h","port":25},"message":{}})"},
           {"email_smtp_send",
            R"({"config":null,"message":{"from":"a@b.c","to":"a@b.c","subject":"s","text":"t"}})"},
           {"email_http", R"({"request":{"url":"https://api.resend.com/","method":"GET"}})"},
           {"email_http", R"({"request":{"url":"u","method":"GET","headers":[["a","b","c"]]}})"},
       }) {
    EXPECT_THAT(failure(command, arguments), testing::StartsWith("invalid args")) << arguments;
  }
}

TEST_F(EmailOutboxCommands, AnswerTheLedgersActsRefusalsAsTheScreensExpect) {
  invoke("setup_master");
  const auto id = enqueue();
  const auto written = answer("email_outbox_next_batch", R"({"limit":5})");
  const auto jobs = json::parse(written).value()["data"];
  EXPECT_EQ(json::to_text((*jobs.array())[0]["row"]["attempts"]), "1");
  EXPECT_EQ((*jobs.array())[0]["attachmentBase64"], base64("%PDF-1.7 receipt"));
  // The due time is one minute after the request, since the clock has not moved between the
  // enqueue and the claim. The row stays pending while it is leased.
  EXPECT_THAT(
      written,
      testing::MatchesRegex(
          R"(\{"status":"ok","data":\[\{"row":\{"id":".*","idempotencyKey":"receipt:o1:original-roll:guest@example.com",)"
          R"("kind":"receipt",.*"hasAttachment":true,"status":"pending","attempts":1,)"
          R"("nextAttemptAt":"2026-03-14T12:01:00.000Z","lastError":null,"provider":null,)"
          R"("providerMessageId":null,"requestedBy":"ana","requestedAt":"2026-03-14T12:00:00.000Z",)"
          R"("sentAt":null,"unconfirmed":false\},"attachmentBase64":".*"\}\]\})"));

  // The drain's and the ledger's own acts answer a refusal as "internal error", having logged it.
  const auto internal = R"({"status":"error","error":{"kind":"internal","message":"internal error"}})";
  EXPECT_EQ(answer("email_outbox_cancel", R"({"id":"nope","actor":"ana"})"), internal);
  // The id is real here, so what gets refused is the capitalised classification.
  EXPECT_EQ(
      answer("email_outbox_mark_failed",
             fmt::format(R"({{"id":"{}","error":"x","classification":"Rejected","provider":null}})", id)),
      internal);
  // One above the smallest 64-bit integer: it still reads as a number, so the refusal comes from
  // the command's own work and not from argument reading.
  EXPECT_EQ(answer("email_outbox_strip_attachments", R"({"olderThanDays":-9223372036854775807})"), internal);
  // Those of the sending side keep the refusal.
  EXPECT_EQ(failure("email_outbox_mark_sent", R"({"id":"nope","provider":"smtp"})"),
            "NOT_FOUND: no outbox row nope");
  // A claimed row is still pending and can be cancelled; once cancelled, it is refused a second
  // time.
  EXPECT_EQ(invoke("email_outbox_cancel", fmt::format(R"({{"id":"{}","actor":"ana"}})", id)), nullptr);
  EXPECT_EQ(answer("email_outbox_cancel", fmt::format(R"({{"id":"{}","actor":"ana"}})", id)), internal);

  EXPECT_EQ(
      answer("b2b_http", R"({"request":{"url":"http://services.rs.ge/x","method":"GET","headers":[]}})"),
      R"({"status":"error","error":{"kind":"internal","message":"refused: http://services.rs.ge/x is not a )"
      R"(Revenue Service host"}})");
  EXPECT_EQ(answer("email_smtp_send", R"({"config":{"host":" ","port":25,"security":"none"},"secret":null,)"
                                      R"("message":{"from":"a@b.c","to":"a@b.c","subject":"s","text":"t"}})"),
            R"({"status":"error","error":{"kind":"rejected","message":"no SMTP host is configured"}})");
}

/// The host stopped at each point of a send and started again on the same files: every message ends sent,
/// and the server keeps each once, under the one Message-ID that every attempt of it carries.
TEST_F(EmailOutboxCommands, ACrashAtAnyPointOfASendLeavesEachMessageOnceAtTheServer) {
  const MailServer server({.users = {"ana:hunter2-do-not-store"}});
  // Set before the start, so that the application's sends check the server's certificate against
  // the test authority.
  outside_reach.authority_file = server.authority();
  must(start());
  invoke("setup_master");
  const auto mark_sent = [&](const json::Value& job, const std::string& reply) {
    invoke("email_outbox_mark_sent",
           json::to_text(
               json::Object{{"id", job["row"]["id"]}, {"provider", "smtp"}, {"providerMessageId", reply}}));
  };

  // After the enqueue's answer: the rows are on disk.
  enqueue("guest-a@example.com");
  enqueue("guest-b@example.com");
  // For this recipient the server takes the message but waits about two seconds before confirming
  // it, which opens the gap that the last crash below needs.
  enqueue("hold-2@example.com");
  must(start());
  ASSERT_EQ(claim().array()->size(), 3u);

  // After the claim: the lease keeps each row back until the first rung of the ladder has passed.
  must(start());
  EXPECT_EQ(claim(), json::Array{});
  // Exactly the length of the lease: a row due at this very moment can be claimed.
  clock.advance(1min);
  auto jobs = claim();
  // The indices below rely on jobs coming in the order they were enqueued: 0 and 1 are the plain
  // guests, 2 the held one.
  ASSERT_EQ(jobs.array()->size(), 3u);
  const auto sent = json::parse(send((*jobs.array())[0], server)).value();
  ASSERT_EQ(sent["status"], "ok") << json::to_text(sent);
  mark_sent((*jobs.array())[0], sent["data"]["message"].string_or());

  // Between the server's acceptance and the mark.
  EXPECT_THAT(send((*jobs.array())[1], server),
              testing::StartsWith(R"({"status":"ok","data":{"message":"250 )"));
  // While the server holds the data: the host goes before the answer comes.
  {
    std::stop_source host_stops;
    const auto& job = (*jobs.array())[2];
    // Joined at the closing brace, after `request_stop`, so the send has returned before the
    // application restarts and before `jobs`, which the thread reads through `job`, is assigned
    // anew.
    std::jthread sending([&] {
      // Called directly, because the stop token that stands for the host going away cannot travel
      // in a command's JSON.
      app::send_smtp({.host = "localhost", .port = server.port, .security = "starttls", .username = "ana"},
                     "hunter2-do-not-store",
                     {.from = "Harbour <till@harbour.example>",
                      .to = job["row"]["recipient"].string_or(),
                      .subject = "Receipt 17",
                      .text = "Thank you.",
                      .attachment_filename = "receipt.pdf",
                      .attachment_base64 = job["attachmentBase64"].string_or()},
                     outside_reach, host_stops.get_token());
    });
    // Waits up to three seconds, 300 times 10 ms, for the server to list the third envelope.
    // Stopping earlier could cut the message off on its way, and the five envelopes counted below
    // would come out one short.
    for (int wait = 0; wait < 300 && server.envelopes().size() < 3; ++wait) std::this_thread::sleep_for(10ms);
    host_stops.request_stop();
  }
  must(start());

  // Long enough to outlast the lease of the second claim. The first job was marked sent and does
  // not return, which leaves two.
  clock.advance(5min);
  jobs = claim();
  ASSERT_EQ(jobs.array()->size(), 2u);
  for (const auto& job : *jobs.array()) {
    const auto again = json::parse(send(job, server)).value();
    ASSERT_EQ(again["status"], "ok") << json::to_text(again);
    mark_sent(job, again["data"]["message"].string_or());
  }
  EXPECT_EQ(
      invoke("email_outbox_list", R"({"filter":{"status":"sent"},"limit":50,"offset":0})").array()->size(),
      3u);

  const auto envelopes = server.envelopes();
  // Three first sends and two repeats, in the order a, b, held, b, held, so 1 pairs with 3 and 2
  // with 4. `messages` holds one entry for each Message-ID and stays at three.
  ASSERT_EQ(envelopes.size(), 5u);
  EXPECT_EQ(envelopes[1]["messageId"], envelopes[3]["messageId"]);
  EXPECT_EQ(envelopes[2]["messageId"], envelopes[4]["messageId"]);
  EXPECT_EQ(server.messages().size(), 3u);

  // The password went only to the mail server: no file of the device holds it.
  for (const auto& entry : fs::recursive_directory_iterator(data_directory)) {
    if (!entry.is_regular_file()) continue;
    EXPECT_FALSE(read_file(entry.path()).value_or("").contains("hunter2")) << entry.path();
  }
}

}  // namespace
}  // namespace tessaron::test
