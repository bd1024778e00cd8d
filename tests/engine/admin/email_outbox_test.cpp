/*
 * Drives the e-mail outbox of a test engine through its life cycle: a request is enqueued as a
 * row, a claim hands the row out for delivery, and a report of success or failure settles it or
 * leaves it pending. No mail leaves here; the tests play the sender by calling the mark functions
 * themselves. Claims, retry holds and retention depend on the fixture's clock, which moves when a
 * test advances it. Most checks read the row back from the database, so they cover what was stored
 * as well as what was answered.
 */
#include "engine/admin/email_outbox.h"

#include "base/encoding.h"
#include "base/ids.h"
#include "model/purchasing.h"
#include "support/engine/stock_test.h"

namespace tessaron::test {
namespace {

using engine::cancel_email;
using engine::claim_email_batch;
using engine::enqueue_email;
using engine::mark_email_failed;
using engine::mark_email_sent;

/// A venue whose purchasing is on, with one issued purchase order at revision 2.
class EmailOutbox : public StockTest {
 protected:
  // Default member initialisers run before this body, so both ids below exist by the time the
  // commands use them.
  EmailOutbox() {
    set("venue.currency", "eur");
    set("venue.currencyDigits", "2");
    set("email.enabled", "true");
    const auto supplier = json::to_value(Supplier{.id = supplier_id, .name = "Mill"});
    submit("purchasing.supplier_save", json::Object{{"expectedRevision", 0}, {"supplier", supplier}});
    const json::Object line{{"id", new_id()},    {"stockUnitId", track("Flour")},
                            {"name", "Flour"},   {"measure", "kg"},
                            {"qtyMilli", 10000}, {"unitCostMinor", 200}};
    submit("purchasing.order_save", json::Object{{"id", purchase_id},
                                                 {"expectedRevision", 0},
                                                 {"supplierId", supplier_id},
                                                 {"reference", ""},
                                                 {"note", ""},
                                                 {"lines", json::Array{line}}});
    // Each expectedRevision names the revision the command finds: 0 for an order not yet saved, 1
    // for the one just saved. Issuing it therefore leaves the order at revision 2, the number the
    // purchase test appends after the colon.
    submit("purchasing.order_transition",
           json::Object{
               {"id", purchase_id}, {"expectedRevision", 1}, {"status", "issued"}, {"reason", nullptr}});
  }

  // Tests change single fields of this base request to make it either the same intent or another
  // one. The kind is plain text here, not an enum, so a word the outbox does not know can reach
  // enqueue_email.
  static EmailEnqueueRequest request(std::string recipient = "ana@example.com",
                                     std::string variant = "original-roll") {
    return {.kind = "receipt",
            .subject_id = "order-1",
            .order_id = "order-1",
            .recipient = std::move(recipient),
            .language = "en",
            .variant = std::move(variant),
            .message = R"({"subject":"Your receipt"})",
            .attachment_base64 = base64("%PDF-1.7"),
            .requested_by = "owner"};
  }

  // The default argument has to be qualified: the parameter is also called request and is already
  // in scope there, so a bare request() would refer to the parameter.
  EmailOutboxRow enqueue(const EmailEnqueueRequest& request = EmailOutbox::request()) {
    return must(enqueue_email(*engine, request));
  }

  // Claiming is not a plain read. It counts an attempt on every row it returns and can set the
  // time before which the row is not handed out again, so an extra call changes what later checks
  // see. The default limit of 5 exceeds the three rows that a test here has waiting at most.
  std::vector<EmailOutboxJob> claim(i64 limit = 5) { return must(claim_email_batch(*engine, limit)); }

  EmailOutboxRow row(const std::string& id) { return must(engine::email_outbox_row_by_id(*engine, id)); }

  /// "status|attempts|next attempt|last error".
  std::string state(const std::string& id) {
    // Columns come back joined by a bar, and a null column reads NULL: a sent row with no error
    // and no next attempt gives "sent|1|NULL|NULL".
    return rows("SELECT status, attempts, next_attempt_at, last_error FROM email_outbox WHERE id = ?1", id);
  }

  const std::string supplier_id = new_id();
  const std::string purchase_id = new_id();
};

TEST_F(EmailOutbox, OneIntentIsOneRow) {
  const auto first = enqueue();
  // The key joins kind, subject, variant and recipient, the last one trimmed and in lower case.
  EXPECT_EQ(first.idempotency_key, "receipt:order-1:original-roll:ana@example.com");
  // Spaces and capitals in the address make no second intent. Comparing the whole row as JSON also
  // shows that the repeat left the stored row as it was, including the first spelling of the
  // recipient.
  EXPECT_EQ(json::to_text(enqueue(request("  Ana@Example.COM "))), json::to_text(first));
  EXPECT_NE(enqueue(request("ana@example.com", "copy-roll")).id, first.id);

  // Without a subject the key keeps an empty place between two colons. The stored recipient is
  // trimmed but keeps its capitals; lower case applies to the key alone. An attachment that is not
  // base64 does not refuse the message: the row is stored without one.
  auto test_send = request("Ana@Example.com ", "test-1");
  test_send.subject_id.reset();
  test_send.attachment_base64 = "not base64!";
  const auto test_row = enqueue(test_send);
  EXPECT_EQ(test_row.idempotency_key, "receipt::test-1:ana@example.com");
  EXPECT_EQ(test_row.recipient, "Ana@Example.com");
  EXPECT_FALSE(test_row.has_attachment);
  EXPECT_TRUE(first.has_attachment);
  // Five requests would be too many to expect here: the respelled one fell on the first row, which
  // leaves the original, the copy and the test send.
  EXPECT_EQ(rows("SELECT COUNT(*) FROM email_outbox"), "3");

  // Sent stays sent: a second press of Send answers what went out.
  must(mark_email_sent(*engine, first.id, "smtp", "250 OK queued"));
  auto again = request();
  again.message = R"({"subject":"Changed"})";
  EXPECT_EQ(enqueue(again).message, R"({"subject":"Your receipt"})");

  // A kind that the outbox has no word for is not stored, where it would spoil every page of the ledger.
  auto unknown = request("bo@example.com");
  unknown.kind = "invoice";
  const auto refused = enqueue_email(*engine, unknown);
  EXPECT_EQ(error_of(refused), "unknown message kind invoice");
  // The answer is an error but not a rejection, unlike the refusals with a code such as INVARIANT
  // in the tests below, hence error_of rather than refusal_of.
  EXPECT_FALSE(refused.error().is_rejection());
  EXPECT_EQ(rows("SELECT COUNT(*) FROM email_outbox"), "3");
}

TEST_F(EmailOutbox, EightClaimsClimbTheLadderAndEachHoldsTheRowUntilItsTime) {
  const auto id = enqueue().id;
  // These are the holds set by claims one to seven. In the first round a claim at T sets T + 1
  // minute; at T + 59.999 s nothing is due, and at T + 60 s the second claim gets the row and sets
  // 5 minutes.
  for (const i64 minutes : {1, 5, 15, 60, 240, 480, 480}) {
    const auto jobs = claim();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].attachment_base64, base64("%PDF-1.7"));
    // The clock stands still between the claim and this line, so the times can be compared
    // exactly.
    const auto due = timestamp(clock.now() + std::chrono::minutes(minutes));
    EXPECT_EQ(jobs[0].row.next_attempt_at, due);
    EXPECT_TRUE(claim().empty()) << "held after claim " << jobs[0].row.attempts;

    // A retryable failure keeps the row pending and leaves the time that the claim had set; the
    // wait runs from the claim, not from the report.
    must(mark_email_failed(*engine, id, "451 4.3.0 try later", "retryable", "smtp"));
    EXPECT_EQ(state(id), fmt::format("pending|{}|{}|451 4.3.0 try later", jobs[0].row.attempts, due));
    // One millisecond short of the hold the row is still withheld; at the exact time it is due, so
    // the bound is inclusive.
    clock.advance(std::chrono::minutes(minutes) - std::chrono::milliseconds(1));
    EXPECT_TRUE(claim().empty());
    clock.advance(std::chrono::milliseconds(1));
  }
  // The eighth claim sets no time: if nobody reports on it, it is due again at once.
  EXPECT_EQ(claim().at(0).row.attempts, 8);
  // With no hold from the eighth claim, the ninth succeeds although the clock has not moved.
  EXPECT_EQ(claim().at(0).row.attempts, 9);
  // With the ladder used up, even a failure reported as retryable is final: the row turns to
  // failed and has no next attempt.
  must(mark_email_failed(*engine, id, "451 4.3.0 try later", "retryable", std::nullopt));
  EXPECT_EQ(state(id), "failed|9|NULL|451 4.3.0 try later");
  // A report without a provider keeps the one that an earlier report named.
  EXPECT_EQ(row(id).provider, "smtp");

  // Asking again for a failed message re-arms the same row instead of adding one. It takes the new
  // message, attempts start from 0, and the old outcome survives as a prefix and text in the last
  // error. A row already sent, by contrast, keeps its old message.
  auto renewed = request();
  renewed.message = R"({"subject":"Your receipt, again"})";
  const auto armed = enqueue(renewed);
  EXPECT_EQ(armed.id, id);
  EXPECT_EQ(armed.message, renewed.message);
  EXPECT_EQ(state(id), "pending|0|NULL|(retried after 9 attempt(s), failed) 451 4.3.0 try later");
}

TEST_F(EmailOutbox, ALateOutcomeChangesOnlyAPendingRow) {
  const auto cancelled = enqueue(request("a@example.com")).id;
  const auto sent = enqueue(request("b@example.com")).id;
  const auto pending = enqueue(request("c@example.com")).id;
  // One claim takes the three rows, which is why each state below shows one attempt. The
  // cancellation and reports that follow arrive while the rows are held.
  claim();
  must(cancel_email(*engine, cancelled, "manager"));
  must(mark_email_sent(*engine, sent, "resend", std::nullopt));

  // A send that was under way when the message was withdrawn must not bring it back.
  must(mark_email_failed(*engine, cancelled, "timed out", "retryable", "smtp"));
  // Late reports are accepted without an error but change nothing: neither the status nor, as the
  // provider check shows, who delivered the message.
  must(mark_email_failed(*engine, sent, "550 no such user", "rejected", "smtp"));
  EXPECT_EQ(state(cancelled), "cancelled|1|NULL|cancelled by manager");
  EXPECT_EQ(state(sent), "sent|1|NULL|NULL");
  EXPECT_EQ(row(sent).provider, "resend");

  // The classification is matched by exact case, and a refused one leaves the row untouched, so
  // the same row can still be marked as rejected below.
  EXPECT_EQ(refusal_of(mark_email_failed(*engine, pending, "x", "Rejected", std::nullopt)),
            "INVARIANT: unknown email failure classification Rejected");
  EXPECT_EQ(refusal_of(mark_email_failed(*engine, "nope", "x", "rejected", std::nullopt)),
            "NOT_FOUND: no outbox row nope");
  // A rejected address ends the row at its first attempt, where a retryable failure would have
  // left it pending.
  must(mark_email_failed(*engine, pending, "550 5.1.1 no such user", "rejected", "smtp"));
  EXPECT_EQ(state(pending), "rejected|1|NULL|550 5.1.1 no such user");

  // Cancelling a sent message is refused outright, unlike the late failure report above, which is
  // silently ignored.
  EXPECT_EQ(refusal_of(cancel_email(*engine, sent, "manager")),
            "INVARIANT: an outbox message that is sent cannot be cancelled");
  EXPECT_EQ(refusal_of(mark_email_sent(*engine, "nope", "smtp", std::nullopt)),
            "NOT_FOUND: no outbox row nope");
}

TEST_F(EmailOutbox, AMessageThatMayHaveArrivedWaitsForAPersonToSendItAgainOrLeaveIt) {
  const auto left = enqueue(request("a@example.com")).id;
  const auto resent = enqueue(request("b@example.com")).id;
  const auto retried = enqueue(request("c@example.com")).id;
  claim();
  // Kept in one variable because the text must reappear unchanged in the last error, both after
  // the failure and after the row is left.
  const std::string unanswered = "the mail server took the whole message but did not confirm it within 600s";
  for (const auto& id : {left, resent})
    must(mark_email_failed(*engine, id, unanswered, "unconfirmed", "smtp"));
  must(mark_email_failed(*engine, retried, "451 4.3.0 try later", "retryable", "smtp"));

  // Final at its first attempt, so that no claim sends it again under the same Message-ID.
  EXPECT_EQ(state(left), fmt::format("failed|1|NULL|{}", unanswered));
  // An unconfirmed failure and an ordinary one share the status failed; this flag is what tells
  // them apart.
  EXPECT_TRUE(row(left).unconfirmed);
  EXPECT_FALSE(row(retried).unconfirmed);
  // A day is far beyond the one-minute hold of the first claim, so the retryable row is the single
  // one still due.
  clock.advance(std::chrono::hours(24));
  ASSERT_EQ(claim().size(), 1u);

  EXPECT_EQ(refusal_of(engine::leave_email(*engine, retried, "owner")),
            "INVARIANT: only a message that may have arrived can be left as it is");
  // Leaving a message also ends in cancelled, but it keeps the error text and the doubt about
  // delivery, where cancel_email writes "cancelled by" and the name.
  must(engine::leave_email(*engine, left, "owner"));
  EXPECT_EQ(state(left), fmt::format("cancelled|1|NULL|{}", unanswered));
  EXPECT_EQ(row(left).requested_by, "owner");
  EXPECT_TRUE(row(left).unconfirmed);
  // Asked for again on purpose, it goes out as any other message, no longer in doubt.
  EXPECT_FALSE(must(engine::resend_email(*engine, resent, "owner")).unconfirmed);
  // Enqueuing the same intent anew clears the doubt just as a resend does, even on a row that was
  // left as it is.
  EXPECT_FALSE(enqueue(request("a@example.com")).unconfirmed);
}

TEST_F(EmailOutbox, AResendSendsTheFrozenMessageAgainAndRetentionKeepsTheRows) {
  const auto cancelled = enqueue(request("a@example.com")).id;
  const auto sent = enqueue(request("b@example.com")).id;
  const auto pending = enqueue(request("c@example.com")).id;
  must(cancel_email(*engine, cancelled, "manager"));
  must(mark_email_sent(*engine, sent, "smtp", "250 OK"));

  // The millisecond serves two checks: it puts the finished rows before the cut-off of zero days,
  // which is now, and it makes the resends below later than the request still pending.
  clock.advance(std::chrono::milliseconds(1));
  EXPECT_EQ(must(engine::strip_email_attachments(*engine, 1)), 0);
  // Zero days strips the cancelled and the sent row. The pending one keeps its attachment, since
  // it has yet to go out.
  EXPECT_EQ(must(engine::strip_email_attachments(*engine, 0)), 2);
  EXPECT_TRUE(row(pending).has_attachment);
  // A span too large for the calendar is refused instead of overflowing into some other date.
  EXPECT_EQ(refusal_of(engine::strip_email_attachments(*engine, std::numeric_limits<i64>::max())),
            "INVARIANT: 9223372036854775807 days is outside the calendar");

  // A resend reopens the same message under the new requester and marks the old error with a
  // prefix. It cannot bring back an attachment that retention has removed.
  const auto resent = must(engine::resend_email(*engine, cancelled, "waiter"));
  EXPECT_EQ(resent.status, EmailStatus::Pending);
  EXPECT_EQ(resent.requested_by, "waiter");
  EXPECT_EQ(resent.last_error, "(resent) cancelled by manager");
  EXPECT_FALSE(resent.has_attachment);
  // A sent row goes back to pending with no sent time and no attempts. It had no error, so nothing
  // gets the "(resent)" prefix.
  const auto again = must(engine::resend_email(*engine, sent, "waiter"));
  EXPECT_EQ(std::tie(again.status, again.attempts, again.sent_at, again.last_error),
            std::tuple(EmailStatus::Pending, 0, std::nullopt, std::nullopt));
  const auto jobs = claim();
  ASSERT_EQ(jobs.size(), 3u);
  EXPECT_EQ(jobs[0].row.id, pending);  // requested first; the resends are requested now
  // A row whose attachment was stripped is still handed out; the job simply carries none.
  EXPECT_EQ(jobs[1].attachment_base64, std::nullopt);
  EXPECT_EQ(refusal_of(engine::resend_email(*engine, "nope", "waiter")), "NOT_FOUND: no outbox row nope");
}

TEST_F(EmailOutbox, TheLedgerFiltersAndPagesNewestFirst) {
  // The rows are a second apart so that newest first has one possible answer.
  const auto a = enqueue(request("Ana@example.com", "original-roll")).id;
  clock.advance(std::chrono::seconds(1));
  const auto b = enqueue(request("bo@example.com", "original-roll")).id;
  clock.advance(std::chrono::seconds(1));
  auto other_order = request("ana@example.com", "copy-page");
  other_order.order_id = "order-2";
  other_order.kind = "bill";
  const auto c = enqueue(other_order).id;
  // Cancelling changes the status of the middle row but not its place, which follows the time of
  // the request.
  must(cancel_email(*engine, b, "owner"));

  const auto ids = [&](EmailOutboxFilter filter, i64 limit = 50, i64 offset = 0) {
    std::vector<std::string> found;
    for (const auto& row : must(engine::list_email_outbox(*engine, filter, limit, offset)))
      found.push_back(row.id);
    return found;
  };
  EXPECT_EQ(ids({}), (std::vector{c, b, a}));
  // Limit 1 after skipping 1 of c, b, a gives b.
  EXPECT_EQ(ids({}, 1, 1), (std::vector{b}));
  EXPECT_EQ(ids({.recipient = " ANA@example.com "}), (std::vector{c, a}));
  // Conditions are combined: b is a receipt but cancelled, c is pending but a bill, so a alone
  // remains.
  EXPECT_EQ(ids({.status = EmailStatus::Pending, .kind = EmailKind::Receipt}), (std::vector{a}));
  EXPECT_EQ(ids({.status = EmailStatus::Sent}), std::vector<std::string>{});

  std::vector<std::string> of_order;
  for (const auto& row : must(engine::email_outbox_rows_of_order(*engine, "order-1")))
    of_order.push_back(row.id);
  // The rows of one order run oldest first, the reverse of the ledger, and include the cancelled
  // one.
  EXPECT_EQ(of_order, (std::vector{a, b}));
}

TEST_F(EmailOutbox, APurchaseOrderLeavesOnlyAsItsCurrentIssuedRevision) {
  // Answers the refusal text, or "(accepted)". The order_id is cleared because a purchase message
  // names its document by the subject alone, as order id, colon and revision.
  auto send = [&](std::optional<std::string> subject, std::string staff = "owner") {
    auto asked = request("orders@mill.example", "page");
    asked.kind = "purchase_order";
    asked.subject_id = std::move(subject);
    asked.order_id.reset();
    asked.requested_by = std::move(staff);
    return refusal_of(enqueue_email(*engine, asked));
  };
  const auto current = purchase_id + ":2";
  // Each case breaks one condition: the permission of the staff member, a subject being given, its
  // revision part, the order's existence, and the revision being the current one. A revision that
  // is no number gets the same answer as an outdated one.
  for (const auto& [subject, staff, refusal] :
       std::vector<std::tuple<std::optional<std::string>, std::string, std::string>>{
           {current, "waiter", "FORBIDDEN: this account may not purchasing.write"},
           {std::nullopt, "owner", "INVARIANT: purchase email needs its issued document revision"},
           {purchase_id, "owner", "INVARIANT: purchase email needs its issued document revision"},
           {new_id() + ":2", "owner", "INVARIANT: no such purchase order"},
           {purchase_id + ":1", "owner",
            "ILLEGAL_STATE: only the current issued local purchase order can be emailed"},
           {purchase_id + ":two", "owner",
            "ILLEGAL_STATE: only the current issued local purchase order can be emailed"},
       }) {
    EXPECT_THAT(send(subject, staff), testing::StartsWith(refusal)) << subject.value_or("(none)");
  }
  EXPECT_EQ(rows("SELECT COUNT(*) FROM email_outbox"), "0");

  EXPECT_EQ(send(current), "(accepted)");
  set("email.enabled", "false");
  // The settings are checked before the repeat is matched to its existing row, so even a request
  // accepted a moment ago is now refused.
  EXPECT_EQ(send(current), "INVARIANT: Purchasing and Email must be on");

  // Other kinds check no setting: a receipt waits until e-mail is on again.
  EXPECT_EQ(refusal_of(enqueue_email(*engine, request())), "(accepted)");
}

}  // namespace
}  // namespace tessaron::test
