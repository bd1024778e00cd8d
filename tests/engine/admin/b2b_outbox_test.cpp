/*
 * Drives the queue of business documents through its whole life on a real engine and a clock that
 * the tests move. A request is checked and stored as queued, a claim leases it for sending, and
 * drafting, issuing and reconciling carry it on, while failing, withdrawing and retrying turn it
 * aside. Acts are judged by the row they leave and by the history lines they add, because an act
 * that is accepted may still change nothing. Time matters throughout: leases, order and the
 * reconcile window are all worked out from the clock.
 */
#include "engine/admin/b2b_outbox.h"

#include "support/engine/engine_test.h"

namespace tessaron::test {
namespace {

using namespace std::chrono_literals;

class B2bOutbox : public EngineTest {
 protected:
  // A request that is accepted as it stands, so a test changes only what it is about. The lines,
  // 700 and 300, add up to the gross total of 1000, and the spaces around the buyer's number and
  // name are there to be trimmed.
  static B2bEnqueueRequest invoice(std::optional<std::string> order_id = "o1") {
    return {.kind = "invoice",
            .order_id = std::move(order_id),
            .customer_id = "c1",
            .buyer_tin = " 123456789 ",
            .buyer_name = " Rustaveli LLC\n",
            .buyer_verified = false,
            .business_date = "2026-03-10",
            .draft = R"({"kind":"invoice","lines":[{"amount":700},{"amount":300}]})",
            .gross_total = 1000,
            .requested_by = "ana"};
  }

  B2bDocumentRow enqueue(const B2bEnqueueRequest& request) {
    return must(engine::enqueue_b2b_document(*engine, request));
  }

  /// The document as the ledger holds it now.
  B2bDocumentRow row(const std::string& id) { return must(engine::b2b_document_by_id(*engine, id)); }

  // One line for each entry, its columns parted by bars and a missing value told as NULL.
  // Comparing the whole text also catches an entry that should not have been written.
  std::string history(const std::string& id) {
    return rows(
        "SELECT actor, act, status, detail FROM b2b_document_history WHERE document_id = ?1 ORDER BY id", id);
  }

  /// Puts a document into a status behind the acts' backs, as a long life would have.
  void force(const std::string& id, std::string_view status, std::string_view extra = "") {
    // No history entry is written for this. The extra text goes straight into the SET list after
    // the status, so it has to begin with a comma, as in ", last_error = NULL".
    must(db().run(fmt::format("UPDATE b2b_documents SET status = ?2{} WHERE id = ?1", extra), id, status));
  }

  // The engine reads this same clock, so leases and timestamps move only when a test moves them.
  void advance(std::chrono::milliseconds by) { clock.set(clock.now() + by); }
};

TEST_F(B2bOutbox, AnOrderHasOneLiveDocumentOfAKindAndCorrectionsStandBesideIt) {
  const auto first = enqueue(invoice());
  // The key is made of the kind, the order and the number of documents of that kind which the
  // order had before, here none.
  EXPECT_EQ(first.idempotency_key, "invoice:o1:0");
  EXPECT_EQ(first.buyer_tin, "123456789");
  EXPECT_EQ(first.buyer_name, "Rustaveli LLC");
  EXPECT_EQ(first.status, B2bStatus::Queued);
  EXPECT_EQ(first.requested_at, "2026-03-10T12:00:00.000Z");

  auto other_buyer = invoice();
  other_buyer.buyer_name = "Someone else";
  other_buyer.draft = R"({"lines":[{"amount":1000}]})";
  // While the first document is live, a second request gives it back as it was stored: the new
  // buyer and draft are dropped, and the history gains no line.
  const auto again = enqueue(other_buyer);
  EXPECT_EQ(again.id, first.id);
  EXPECT_EQ(again.buyer_name, "Rustaveli LLC");
  EXPECT_EQ(history(first.id), "ana|requested|queued|NULL");

  // A waybill of the same order is another intent.
  auto waybill = invoice();
  waybill.kind = "waybill";
  EXPECT_EQ(enqueue(waybill).idempotency_key, "waybill:o1:0");

  auto correction = invoice();
  // Naming the document it corrects is what lets this request past the live one. One invoice came
  // before it, so its key ends in 1.
  correction.prev_document_id = first.id;
  force(first.id, "activated");
  const auto corrected = enqueue(correction);
  EXPECT_NE(corrected.id, first.id);
  EXPECT_EQ(corrected.idempotency_key, "invoice:o1:1");
  EXPECT_EQ(history(corrected.id), "ana|requested|queued|{\"corrects\":\"" + first.id + "\"}");

  // Refused, cancelled and given-up documents end the intent; the count goes on over every earlier row.
  for (const auto* ended : {"refused", "cancelled", "error"}) {
    // Both documents have to end before the order is free again. With two rows stored, the three
    // rounds make keys 2, 3 and 4.
    force(first.id, ended);
    force(corrected.id, ended);
    const auto next = enqueue(invoice());
    EXPECT_EQ(next.status, B2bStatus::Queued) << ended;
    // Ended at once, or the next round would be given this document back instead of a new one.
    force(next.id, ended);
  }
  // The clock has not moved, so the times are all equal and the key alone settles the order.
  EXPECT_EQ(rows("SELECT idempotency_key FROM b2b_documents WHERE kind = 'invoice' ORDER BY requested_at, "
                 "idempotency_key"),
            "invoice:o1:0\ninvoice:o1:1\ninvoice:o1:2\ninvoice:o1:3\ninvoice:o1:4");

  // A newer document that ended does not hide an older live one.
  force(first.id, "confirmed");
  EXPECT_EQ(enqueue(invoice()).id, first.id);

  // Without an order there is nothing to match a live document by, so each request makes one of
  // its own, with a fresh random id standing in the key where the order would.
  const auto alone = enqueue(invoice(std::nullopt));
  const auto another = enqueue(invoice(std::nullopt));
  EXPECT_NE(alone.idempotency_key, another.idempotency_key);
  EXPECT_THAT(alone.idempotency_key, testing::MatchesRegex("invoice:[0-9a-f-]{36}:0"));
}

// The words are compared whole and by case, so "Queued" and "sent " are not live. An ended
// document has to be absent from the seven, since a live one stops its order from getting another.
TEST_F(B2bOutbox, LiveIsSevenWordsExactly) {
  for (const auto* live :
       {"queued", "sent", "drafted", "activated", "confirmed", "cancel_requested", "closed"}) {
    EXPECT_TRUE(engine::is_known_document_status(live)) << live;
  }
  for (const auto* ended : {"error", "rejected", "refused", "cancelled", "Queued", "sent ", ""}) {
    EXPECT_FALSE(engine::is_known_document_status(ended)) << ended;
  }
}

TEST_F(B2bOutbox, ABadRequestIsRefusedAndStoresNothing) {
  // Where it can, a case gives a total that agrees with its lines, so that only the named fault is
  // left to refuse: 5 and -1 make 4, and 1 and 1e2 make 101. A number written as 150.0 or 1e2 is
  // not an integer even though its value is whole. 9223372036854775808 is one more than an i64
  // holds and fails as a line, while the largest i64 passes as a line and overflows when 1 is
  // added.
  const struct {
    const char *kind, *draft;
    i64 gross_total;
    const char* refusal;
  } cases[] = {
      {"receipt", R"({"lines":[{"amount":1}]})", 1, "INVARIANT: unknown document kind receipt"},
      {"invoice", R"({"lines":[)", 0, "INVARIANT: the draft is not JSON: "},
      {"invoice", R"([1, 2])", 0, "INVARIANT: the draft has no lines"},
      {"invoice", R"({"lines":{}})", 0, "INVARIANT: the draft has no lines"},
      {"invoice", R"({"lines":[]})", 0, "INVARIANT: the draft has no lines"},
      {"waybill", R"({"lines":[{"amount":150.0}]})", 150, "INVARIANT: line 1 has no integer amount"},
      {"invoice", R"({"lines":[{"amount":1},{"amount":1e2}]})", 101,
       "INVARIANT: line 2 has no integer amount"},
      {"invoice", R"({"lines":[{"amount":"5"}]})", 5, "INVARIANT: line 1 has no integer amount"},
      {"invoice", R"({"lines":[{"qty":5}]})", 5, "INVARIANT: line 1 has no integer amount"},
      {"invoice", R"({"lines":[{"amount":9223372036854775808}]})", 0,
       "INVARIANT: line 1 has no integer amount"},
      {"invoice", R"({"lines":[{"amount":5},{"amount":-1}]})", 4, "INVARIANT: line 2 has a negative amount"},
      {"invoice", R"({"lines":[{"amount":9223372036854775807},{"amount":1}]})", 0,
       "INVARIANT: the lines overflow"},
      {"invoice", R"({"lines":[{"amount":700},{"amount":300}]})", 1001,
       "INVARIANT: the lines add up to 1000 but the document says 1001"},
  };
  for (const auto& [kind, draft, gross_total, refusal] : cases) {
    auto request = invoice();
    request.kind = kind;
    request.draft = draft;
    request.gross_total = gross_total;
    // Only the start is compared, because the JSON parser's own words follow "the draft is not
    // JSON: ".
    EXPECT_THAT(refusal_of(engine::enqueue_b2b_document(*engine, request)), testing::StartsWith(refusal))
        << draft;
  }
  // Looked at after all the refusals: neither a document nor a history line may be left behind by
  // a request that was turned down.
  EXPECT_EQ(rows("SELECT COUNT(*) FROM b2b_documents"), "0");
  EXPECT_EQ(rows("SELECT COUNT(*) FROM b2b_document_history"), "0");

  // Zero is where the amount check turns: it is not negative, and a total of zero is a sound sum.
  auto zero = invoice();
  zero.draft = R"({"lines":[{"amount":0}]})";
  zero.gross_total = 0;
  EXPECT_EQ(enqueue(zero).gross_total, 0);
}

TEST_F(B2bOutbox, EightClaimsClimbTheLadderAndTheNextRetryableFailureEndsIt) {
  const auto id = enqueue(invoice()).id;
  // The time beside each attempt is the moment of the claim plus that rung's wait: 1 minute, then
  // 5, 15, 1 hour, 4 hours, 8 and 8 again. The second claim is made at 12:01, so it waits until
  // 12:06. The eighth has no wait left and stores no time.
  const std::pair<i64, const char*> ladder[] = {
      {1, "2026-03-10T12:01:00.000Z"}, {2, "2026-03-10T12:06:00.000Z"},
      {3, "2026-03-10T12:21:00.000Z"}, {4, "2026-03-10T13:21:00.000Z"},
      {5, "2026-03-10T17:21:00.000Z"}, {6, "2026-03-11T01:21:00.000Z"},
      {7, "2026-03-11T09:21:00.000Z"}, {8, nullptr},
  };
  for (const auto& [attempt, next] : ladder) {
    // The claim itself counts the attempt and sets the next time, before anything is sent. A
    // sender that dies without reporting therefore still leaves a row that comes due again.
    const auto claimed = must(engine::claim_b2b_batch(*engine, 3));
    ASSERT_EQ(claimed.size(), 1u) << attempt;
    EXPECT_EQ(claimed[0].attempts, attempt);
    EXPECT_EQ(claimed[0].next_attempt_at, next ? std::optional<std::string>(next) : std::nullopt) << attempt;
    EXPECT_EQ(claimed[0].updated_at, timestamp(clock.now()));
    if (!next) break;
    // The lease holds until the very time it names, which is due.
    EXPECT_TRUE(must(engine::claim_b2b_batch(*engine, 3)).empty()) << attempt;
    clock.set(*parse_timestamp(next) - 1ms);
    EXPECT_TRUE(must(engine::claim_b2b_batch(*engine, 3)).empty()) << attempt;
    clock.set(*parse_timestamp(next));
    // A failure on the seventh attempt leaves the row queued, so the eighth claim still finds it.
    // That claim also leaves the error text in place, as the checks after the loop show.
    if (attempt == 7)
      must(engine::fail_b2b_document(*engine, id, "HTTP 503 calling save_waybill", "retryable"));
  }
  EXPECT_EQ(row(id).status, B2bStatus::Queued);
  EXPECT_EQ(row(id).last_error, "HTTP 503 calling save_waybill");

  // Past the ladder the row is due at every claim, until a retryable failure ends it.
  EXPECT_EQ(must(engine::claim_b2b_batch(*engine, 3)).at(0).attempts, 9);
  must(engine::fail_b2b_document(*engine, id, "timed out", "retryable"));
  EXPECT_EQ(row(id).status, B2bStatus::Error);
  EXPECT_EQ(row(id).next_attempt_at, std::nullopt);
  // Error is not a status that a claim looks for, so the empty next time does not make this row
  // due.
  EXPECT_TRUE(must(engine::claim_b2b_batch(*engine, 3)).empty());
  EXPECT_EQ(history(id),
            "ana|requested|queued|NULL\n"
            "NULL|failed|queued|{\"attempt\":7,\"error\":\"HTTP 503 calling save_waybill\",\"final\":false}\n"
            "NULL|failed|error|{\"attempt\":9,\"error\":\"timed out\",\"final\":true}");
}

// Of five documents made a second apart, the first is issued, the second has given up and the
// fourth waits until 13:00. That leaves the drafted third and the queued fifth, fewer than the
// three asked for, and the older one comes first.
TEST_F(B2bOutbox, AClaimTakesTheOldestDueQueuedOrDraftedDocumentsOnly) {
  std::vector<std::string> ids;
  for (int index = 0; index < 5; ++index) {
    ids.push_back(enqueue(invoice("o" + std::to_string(index))).id);
    advance(1s);
  }
  force(ids[0], "activated");
  force(ids[1], "error");
  force(ids[2], "drafted");
  must(db().run("UPDATE b2b_documents SET next_attempt_at = '2026-03-10T13:00:00.000Z' WHERE id = ?1",
                ids[3]));
  const auto claimed = must(engine::claim_b2b_batch(*engine, 3));
  ASSERT_EQ(claimed.size(), 2u);
  EXPECT_EQ(claimed[0].id, ids[2]);
  EXPECT_EQ(claimed[1].id, ids[4]);
  EXPECT_TRUE(must(engine::claim_b2b_batch(*engine, 0)).empty());
  // Claims are kept out of the history: they change only the row's own counters and times.
  EXPECT_EQ(rows("SELECT COUNT(*) FROM b2b_document_history WHERE act != 'requested'"), "0");
}

TEST_F(B2bOutbox, AClaimThatCannotReadARowReservesNone) {
  const auto sound = enqueue(invoice("o1")).id;
  advance(1s);
  const auto damaged = enqueue(invoice("o2")).id;
  // SQLite keeps this text in the number column, and the row then cannot be read as a document.
  must(db().run("UPDATE b2b_documents SET gross_total = 'a thousand' WHERE id = ?1", damaged));
  EXPECT_NE(refusal_of(engine::claim_b2b_batch(*engine, 3)), "(accepted)");
  // The sound row is older and would be leased first, yet it shows no attempt: the claim is all or
  // nothing. Otherwise it would wait out a lease that nobody had been given.
  EXPECT_EQ(rows("SELECT attempts, next_attempt_at FROM b2b_documents ORDER BY requested_at"),
            "0|NULL\n0|NULL");
  // With a limit of one, the claim ends at the older, sound row and does not reach the damaged
  // one.
  EXPECT_EQ(must(engine::claim_b2b_batch(*engine, 1)).at(0).id, sound);
}

TEST_F(B2bOutbox, ALateFailureNeitherUndoesAnIssueNorRevivesAWithdrawal) {
  const auto invoice_id = enqueue(invoice()).id;
  must(engine::claim_b2b_batch(*engine, 3));
  must(engine::draft_b2b_document(*engine, invoice_id, "9001"));
  must(engine::issue_b2b_document(*engine, invoice_id, "EA-17"));
  // The call is accepted, so the sender sees no error, but an issued document keeps its status and
  // gets no error text.
  must(engine::fail_b2b_document(*engine, invoice_id, "save answer lost", "rejected"));
  EXPECT_EQ(row(invoice_id).status, B2bStatus::Activated);
  EXPECT_EQ(row(invoice_id).last_error, std::nullopt);

  const auto withdrawn = enqueue(invoice("o2")).id;
  must(engine::cancel_b2b_document(*engine, withdrawn, "ana"));
  // The same holds after a withdrawal: no status change, and no "failed" line in the history
  // below.
  must(engine::fail_b2b_document(*engine, withdrawn, "HTTP 400", "rejected"));
  EXPECT_EQ(row(withdrawn).status, B2bStatus::Cancelled);
  EXPECT_EQ(history(withdrawn), "ana|requested|queued|NULL\nana|withdrawn|cancelled|NULL");

  // The document is looked up before the classification is checked, so an unknown id is what gets
  // told here. The next call, with a document that exists, shows that the classification is
  // matched by case, even where the failure would have changed nothing.
  EXPECT_EQ(refusal_of(engine::fail_b2b_document(*engine, "nope", "x", "Retryable")),
            "NOT_FOUND: no b2b document nope");
  EXPECT_EQ(refusal_of(engine::fail_b2b_document(*engine, withdrawn, "x", "Retryable")),
            "INVARIANT: unknown b2b failure classification Retryable");

  // Withdrawn while its draft was being saved: the mark of the save fails, so the drain issues nothing.
  const auto raced = enqueue(invoice("o3")).id;
  must(engine::cancel_b2b_document(*engine, raced, "ana"));
  EXPECT_EQ(refusal_of(engine::draft_b2b_document(*engine, raced, "9002")),
            "NOT_FOUND: no b2b document " + raced + " in a state this act applies to");
  EXPECT_EQ(row(raced).rsge_id, std::nullopt);
}

TEST_F(B2bOutbox, ARetryIsRefusedWhileTheOrderHasAnotherLiveDocumentOfThatKind) {
  const auto gave_up = enqueue(invoice()).id;
  must(engine::draft_b2b_document(*engine, gave_up, "9001"));
  // A rejected failure ends the document at once, whatever its attempts, and so frees the order
  // for a replacement.
  must(engine::fail_b2b_document(*engine, gave_up, "code -1", "rejected"));
  const auto replacement = enqueue(invoice()).id;
  EXPECT_NE(replacement, gave_up);

  // Retrying would leave the order with two live invoices. The refusal names the one in the way,
  // so that it can be withdrawn first.
  EXPECT_EQ(refusal_of(engine::retry_b2b_document(*engine, gave_up, "ben")),
            "INVARIANT: document " + gave_up + " cannot be retried — its order has a live invoice already (" +
                replacement + ")");
  EXPECT_EQ(row(gave_up).status, B2bStatus::Error);

  must(engine::cancel_b2b_document(*engine, replacement, "ben"));
  advance(1min);
  // The document had been drafted as 9001 before it failed, so it comes back as drafted and that
  // draft is not made a second time. It now belongs to whoever retried it. The row marks the old
  // error with "(retried)", while the history keeps the bare text.
  const auto retried = must(engine::retry_b2b_document(*engine, gave_up, "ben"));
  EXPECT_EQ(retried.status, B2bStatus::Drafted);
  EXPECT_EQ(retried.attempts, 0);
  EXPECT_EQ(retried.requested_by, "ben");
  EXPECT_EQ(retried.last_error, "(retried) code -1");
  EXPECT_EQ(retried.updated_at, "2026-03-10T12:01:00.000Z");
  EXPECT_THAT(history(gave_up), testing::EndsWith("ben|retried|drafted|{\"previousError\":\"code -1\"}"));

  // A correction in error may come back beside the live document it corrects.
  auto correction = invoice();
  // The document being corrected is live again after the retry above, so this one is live beside
  // it from the start.
  correction.prev_document_id = gave_up;
  const auto corrects = enqueue(correction).id;
  must(engine::fail_b2b_document(*engine, corrects, "HTTP 400", "rejected"));
  // A document in error without an error text: the retry then has nothing to mark, and its history
  // line carries no detail. As it was never drafted, it goes back to queued.
  force(corrects, "error", ", last_error = NULL");
  const auto back = must(engine::retry_b2b_document(*engine, corrects, "ben"));
  EXPECT_EQ(back.status, B2bStatus::Queued);
  EXPECT_EQ(back.last_error, std::nullopt);
  EXPECT_THAT(history(corrects), testing::EndsWith("ben|retried|queued|NULL"));

  // The first of these is already back as drafted and the second does not exist. A retry gives
  // both the same answer, where other acts would say NOT_FOUND for an unknown id.
  for (const auto& id : {gave_up, std::string("nope")}) {
    EXPECT_EQ(refusal_of(engine::retry_b2b_document(*engine, id, "ben")),
              "INVARIANT: document " + id + " is not in error, nothing to retry");
  }
}

TEST_F(B2bOutbox, EachActAppliesOnlyWhereItsGuardHolds) {
  auto waybill_request = invoice("o9");
  waybill_request.kind = "waybill";
  const auto waybill = enqueue(waybill_request).id;
  const auto invoice_id = enqueue(invoice()).id;
  // These acts give one answer for an unknown id and for a document in the wrong status, so a
  // caller cannot tell the two apart from the text.
  const auto not_applicable = [](const std::string& id) {
    return "NOT_FOUND: no b2b document " + id + " in a state this act applies to";
  };

  must(engine::draft_b2b_document(*engine, waybill, "77"));
  // Drafting needs a queued document. A second draft would put 78 over 77, the id under which the
  // first was saved.
  EXPECT_EQ(refusal_of(engine::draft_b2b_document(*engine, waybill, "78")), not_applicable(waybill));
  EXPECT_EQ(refusal_of(engine::close_b2b_waybill(*engine, waybill, "ana")), not_applicable(waybill));
  EXPECT_EQ(refusal_of(engine::reconcile_b2b_document(*engine, invoice_id, "confirmed", std::nullopt)),
            not_applicable(invoice_id));
  // The status is checked before the document: "sent" is a real status, but not one that
  // reconciling may set.
  EXPECT_EQ(refusal_of(engine::reconcile_b2b_document(*engine, invoice_id, "sent", std::nullopt)),
            "INVARIANT: not a reconcile status: sent");
  EXPECT_EQ(refusal_of(engine::request_b2b_cancel(*engine, invoice_id, "ana")), not_applicable(invoice_id));
  EXPECT_EQ(refusal_of(engine::set_b2b_buyer(*engine, "nope", "1", "x")), not_applicable("nope"));
  EXPECT_EQ(refusal_of(engine::b2b_document_by_id(*engine, "nope")), "NOT_FOUND: no b2b document nope");
  EXPECT_EQ(refusal_of(engine::cancel_b2b_document(*engine, "nope", "ana")),
            "NOT_FOUND: no b2b document nope");

  // An invoice can be issued straight from queued, without a draft. Issuing makes an invoice
  // activated and a waybill sent, and a waybill needs no number.
  must(engine::issue_b2b_document(*engine, invoice_id, "EA-1"));
  must(engine::issue_b2b_document(*engine, waybill, std::nullopt));
  EXPECT_EQ(row(invoice_id).status, B2bStatus::Activated);
  EXPECT_EQ(row(waybill).status, B2bStatus::Sent);
  EXPECT_EQ(row(waybill).issued_at, "2026-03-10T12:00:00.000Z");
  // Once issued, a document is no longer withdrawn in one step: a cancellation is requested, and
  // reconciling sets it to cancelled, as the next acts do.
  EXPECT_EQ(refusal_of(engine::cancel_b2b_document(*engine, invoice_id, "ana")),
            "INVARIANT: a document that is activated cannot be withdrawn here");

  // Without a number, reconciling keeps the one stored at issue, EA-1. The later call brings EA-1b
  // and replaces it.
  must(engine::reconcile_b2b_document(*engine, invoice_id, "confirmed", std::nullopt));
  EXPECT_EQ(row(invoice_id).rsge_number, "EA-1");
  must(engine::request_b2b_cancel(*engine, invoice_id, "ben"));
  // The request is noted in last_error although nothing failed, so a reader of that field must not
  // take it for a failure.
  EXPECT_EQ(row(invoice_id).last_error, "cancellation requested by ben");
  must(engine::reconcile_b2b_document(*engine, invoice_id, "cancelled", "EA-1b"));
  EXPECT_EQ(row(invoice_id).rsge_number, "EA-1b");

  must(engine::close_b2b_waybill(*engine, waybill, "ana"));
  EXPECT_EQ(row(waybill).status, B2bStatus::Closed);

  // The buyer is written once; the same one again, already verified, leaves no trace.
  must(engine::set_b2b_buyer(*engine, waybill, " 205000000 ", "Kartli Ltd "));
  // The first call trimmed its texts before storing them, so this one is equal to the stored buyer
  // and adds no second buyer_set line. The first also shows that a closed waybill can still be
  // given its buyer, without a change of status.
  must(engine::set_b2b_buyer(*engine, waybill, "205000000", "Kartli Ltd"));
  EXPECT_TRUE(row(waybill).buyer_verified);
  EXPECT_EQ(history(waybill),
            "ana|requested|queued|NULL\n"
            "NULL|drafted|drafted|{\"externalId\":\"77\"}\n"
            "NULL|issued|sent|NULL\n"
            "ana|closed|closed|NULL\n"
            "NULL|buyer_set|closed|{\"buyerName\":\"Kartli Ltd\"}");
  EXPECT_EQ(history(invoice_id),
            "ana|requested|queued|NULL\n"
            "NULL|issued|activated|{\"number\":\"EA-1\"}\n"
            "NULL|reconciled|confirmed|NULL\n"
            "ben|cancel_requested|cancel_requested|NULL\n"
            "NULL|reconciled|cancelled|{\"number\":\"EA-1b\"}");
}

// The four are issued at noon on 10, 11, 12 and 13 March. The closed third is settled and left
// out, while the fourth, whose cancellation is only requested, is still asked about.
TEST_F(B2bOutbox, ReconcilingAsksOfRecentlyIssuedDocumentsThatMayStillChange) {
  std::vector<std::string> ids;
  for (const auto* order : {"a", "b", "c", "d"}) {
    auto request = invoice(order);
    request.kind = "waybill";
    ids.push_back(enqueue(request).id);
    must(engine::issue_b2b_document(*engine, ids.back(), std::nullopt));
    advance(24h);
  }
  must(engine::close_b2b_waybill(*engine, ids[2], "ana"));
  must(engine::request_b2b_cancel(*engine, ids[3], "ana"));
  clock.set(*parse_timestamp("2026-04-07T12:00:00Z"));  // the first was issued 28 days ago, the second 27
  const auto candidates = must(engine::list_b2b_reconcile_candidates(*engine, 28, 10));
  std::vector<std::string> found;
  for (const auto& candidate : candidates) found.push_back(candidate.id);
  // The window includes its edge: the first was issued exactly 28 days ago and is found. With 27
  // days it drops out and two are left.
  EXPECT_EQ(found, (std::vector{ids[0], ids[1], ids[3]}));
  EXPECT_EQ(must(engine::list_b2b_reconcile_candidates(*engine, 27, 10)).size(), 2u);
  // With room for one, the document issued longest ago is taken.
  EXPECT_EQ(must(engine::list_b2b_reconcile_candidates(*engine, 28, 1)).at(0).id, ids[0]);
  // The widest number of days must not overflow when it is taken from the clock: it reaches back
  // over everything, and the lowest number, below, finds nothing.
  EXPECT_EQ(must(engine::list_b2b_reconcile_candidates(*engine, std::numeric_limits<i64>::max(), 10)).size(),
            3u);
  EXPECT_TRUE(
      must(engine::list_b2b_reconcile_candidates(*engine, std::numeric_limits<i64>::min(), 10)).empty());
}

TEST_F(B2bOutbox, TheLedgerAndTheHistoryOfAnOrderReadInTheirOrder) {
  const auto first = enqueue(invoice()).id;
  advance(1s);
  auto waybill_request = invoice();
  waybill_request.kind = "waybill";
  waybill_request.customer_id = "c2";
  waybill_request.business_date = "2026-03-11";
  const auto second = enqueue(waybill_request).id;
  advance(1s);
  // A retryable failure before the first claim leaves the invoice queued with 0 attempts, which is
  // why the filter on queued invoices below still finds it.
  must(engine::fail_b2b_document(*engine, first, "HTTP 503", "retryable"));
  must(engine::draft_b2b_document(*engine, second, "5"));
  const auto third = enqueue(invoice("o2")).id;

  const auto ids = [](const std::vector<B2bDocumentRow>& rows) {
    std::vector<std::string> found;
    for (const auto& row : rows) found.push_back(row.id);
    return found;
  };
  // The ledger lists the newest first. The last two numbers are the limit and how many to pass
  // over, so 1 and 1 give the second newest.
  EXPECT_EQ(ids(must(engine::list_b2b_documents(*engine, {}, 100, 0))), (std::vector{third, second, first}));
  EXPECT_EQ(ids(must(engine::list_b2b_documents(*engine, {}, 1, 1))), (std::vector{second}));
  EXPECT_EQ(ids(must(engine::list_b2b_documents(
                *engine, {.status = B2bStatus::Queued, .kind = B2bKind::Invoice}, 100, 0))),
            (std::vector{third, first}));
  EXPECT_EQ(ids(must(engine::list_b2b_documents(*engine, {.order_id = "o1"}, 100, 0))),
            (std::vector{second, first}));
  // Both ends of the date range are included, and it goes by the business date: all three were
  // requested within seconds of each other on 10 March.
  EXPECT_EQ(ids(must(engine::list_b2b_documents(*engine, {.from_date = "2026-03-11", .to_date = "2026-03-11"},
                                                100, 0))),
            (std::vector{second}));
  // The documents of an order read from the oldest on, unlike the ledger and a customer's list,
  // which begin with the newest.
  EXPECT_EQ(ids(must(engine::b2b_documents_of_order(*engine, "o1"))), (std::vector{first, second}));
  EXPECT_EQ(ids(must(engine::b2b_documents_of_customer(*engine, "c1", 20))), (std::vector{third, first}));
  EXPECT_EQ(ids(must(engine::b2b_documents_of_customer(*engine, "c1", 1))), (std::vector{third}));

  // The entries of both documents are told in one run, in the order they happened and not grouped
  // by document. The third document belongs to o2 and stays out.
  std::string told;
  for (const auto& entry : must(engine::b2b_history_rows(*engine, "o1"))) {
    told += fmt::format("{} {} {} {}\n", entry.document_id == first ? "invoice" : "waybill",
                        json::wire_name(entry.act), entry.actor.value_or("-"), entry.detail.value_or("-"));
  }
  EXPECT_EQ(told,
            "invoice requested ana -\n"
            "waybill requested ana -\n"
            "invoice failed - {\"attempt\":0,\"error\":\"HTTP 503\",\"final\":false}\n"
            "waybill drafted - {\"externalId\":\"5\"}\n");
  // An order without documents has an empty history and is no error.
  EXPECT_TRUE(must(engine::b2b_history_rows(*engine, "o-none")).empty());
}

}  // namespace
}  // namespace tessaron::test
