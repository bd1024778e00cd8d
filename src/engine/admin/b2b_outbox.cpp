/*
 * Keeps business documents in a database table that serves as both outbox and state machine.
 * Enqueuing adds a queued row, claiming hands out the rows that are due, and drafting, issuing or
 * failing records how an attempt went; reconciling, closing and cancelling move issued documents
 * on. Each change of status checks the present status within its write transaction and adds a
 * history entry there, so the two cannot part. Claiming changes only the attempt count and times,
 * and writes no history. Plain queries go through the engine's readers.
 */
#include "engine/admin/b2b_outbox.h"

#include "base/ids.h"
#include "base/text.h"
#include "engine/admin/ledgers.h"
#include "engine/admin/outbox_ladder.h"
#include "json/json.h"

namespace tessaron::engine {
namespace {

/// The id and status of one document, as the intent check of a new one walks them.
struct B2bDocumentStatusRow {
  RECORD(B2bDocumentStatusRow);
  FIELD(std::string, id);
  FIELD(B2bStatus, status);
};

// Worded for both cases that a guarded update cannot tell apart: no such document, or one in
// another status.
std::string not_applicable(std::string_view id) {
  return fmt::format("no b2b document {} in a state this act applies to", id);
}

/// A JSON object under the history's neutral keys, which the writer puts in byte order.
std::string history_detail(json::Object members) {
  return json::Value(std::move(members)).dump();
}

/// Writes what `act` did, with the status that the row has now.
Result<> record_b2b_history(db::Connection& db, std::string_view id, std::string_view at,
                            const std::optional<std::string>& actor, B2bAct act,
                            const std::optional<std::string>& detail_text = std::nullopt) {
  // Read back from the row, so this has to come after the act's own update and in the same
  // transaction; called earlier, it would record the old status.
  const auto status = TRY(db.one<B2bStatus>("SELECT status FROM b2b_documents WHERE id = ?1", id));
  return db.insert(ledger::b2b_document_history, {.document_id = std::string(id),
                                                  .at = std::string(at),
                                                  .actor = actor,
                                                  .act = act,
                                                  .status = status,
                                                  .detail = detail_text});
}

/// Whether a document of this status carries its order's intent to have one of its kind.
bool is_live(B2bStatus status) {
  // A refused, cancelled or failed document leaves its order free for a new one. CancelRequested
  // still counts as live, because reconciling may yet turn it into Confirmed.
  switch (status) {
    case B2bStatus::Queued:
    case B2bStatus::Drafted:
    case B2bStatus::Activated:
    case B2bStatus::Sent:
    case B2bStatus::Closed:
    case B2bStatus::Confirmed:
    case B2bStatus::CancelRequested: return true;
    case B2bStatus::Refused:
    case B2bStatus::Cancelled:
    case B2bStatus::Error: return false;
  }
  return false;
}

/// The newest live document of an order and kind, other than `except_id`.
Result<std::optional<B2bDocumentStatusRow>> live_document(db::Connection& db, std::string_view order_id,
                                                          B2bKind kind, std::string_view except_id = "") {
  // Liveness is judged in code, so is_live() stays its one definition. All rows are walked, not
  // just the newest: when the newest is in error and an older one is sent, the sent one is
  // returned.
  const auto rows = TRY(db.select<B2bDocumentStatusRow>(
      "FROM b2b_documents WHERE order_id = ?1 AND kind = ?2 AND id != ?3 ORDER BY requested_at DESC, id DESC",
      order_id, kind, except_id));
  for (const auto& row : rows) {
    if (is_live(row.status)) return row;
  }
  return std::nullopt;
}

Result<B2bDocumentRow> row_by_id(db::Connection& db, std::string_view id) {
  auto row = TRY(db.select_first<B2bDocumentRow>("FROM b2b_documents WHERE id = ?1", id));
  if (!row) return not_found("no b2b document {}", id);
  return *std::move(row);
}

/// Runs one guarded act: `update` changes the row only where the guard holds, and a row that did not change
/// refuses the act. The history entry is written in the same transaction.
Result<> guarded_act(Engine& engine, std::string_view id, std::string_view update, const db::Values& values,
                     const std::optional<std::string>& actor, B2bAct act,
                     const std::optional<std::string>& detail_text = std::nullopt) {
  const auto now = timestamp(engine.clock().now());
  return engine.write_unlogged([&](db::Connection& db) {
    return db.transaction([&]() -> Result<> {
      // The statement's first two parameters are fixed, ?1 the id and ?2 the time; the caller's
      // `values` follow from ?3 on.
      db::Values parameters{db::Value(id), db::Value(now)};
      parameters.insert(parameters.end(), values.begin(), values.end());
      // No changed row means that the guard did not hold, and the error returns before any history
      // is written.
      if (TRY(db.run_counting(update, parameters)) == 0) return not_found(not_applicable(id));
      return record_b2b_history(db, id, now, actor, act, detail_text);
    });
  });
}

std::optional<std::string> number_detail(const std::optional<std::string>& number) {
  if (!number) return std::nullopt;
  return history_detail({{"number", *number}});
}

/// The earliest issue time that a look back of `days` whole days from `now` reaches: the empty text when it
/// reaches past the calendar's first day, and none when a look ahead passes its last, so nothing is recent.
std::optional<std::string> look_back(Instant now, i64 days) {
  using namespace std::chrono;
  const auto earliest = sys_days{year{1} / 1 / 1};
  const auto latest = sys_days{year{9999} / 12 / 31};
  // The range is checked before the subtraction, so a huge number of days cannot overflow it. In
  // range, 30 days before 10 June is 11 May at the same time of day.
  if (days > duration_cast<std::chrono::days>(now - earliest).count()) return "";
  // The count of days is negated rather than `days`, whose smallest value has no positive
  // counterpart.
  if (days < -duration_cast<std::chrono::days>(latest - now).count()) return std::nullopt;
  return timestamp(now - std::chrono::days(days));
}

}  // namespace

// Narrower than its name: a valid status that is not live, such as "refused", gives false, just
// like a word that is no status.
bool is_known_document_status(std::string_view status) {
  const auto known = json::from_wire_name<B2bStatus>(status);
  return known && is_live(*known);
}

// Returns the first problem found, or none when the draft is good: it must be JSON with at least
// one line, each line with a whole amount of zero or more, and the amounts must add up to the
// gross total exactly.
std::optional<std::string> validate_document_draft(std::string_view draft, i64 gross_total) {
  const auto value = json::parse(draft);
  if (!value) return fmt::format("the draft is not JSON: {}", value.error().message);
  const auto* lines = (*value)["lines"].array();
  if (!lines || lines->empty()) return "the draft has no lines";
  i64 sum = 0;
  for (std::size_t index = 0; index < lines->size(); ++index) {
    const auto& amount = (*lines)[index]["amount"];
    const auto number = index + 1;
    // The amount must be held as a whole number and also convert to a signed one; a text such as
    // "500" is refused.
    const bool whole =
        amount.kind() == json::Value::Kind::Unsigned || amount.kind() == json::Value::Kind::Negative;
    const auto integer = amount.integer();
    if (!whole || !integer) return fmt::format("line {} has no integer amount", number);
    if (*integer < 0) return fmt::format("line {} has a negative amount", number);
    // The builtin reports overflow rather than leaving it undefined, so a wrapped sum never
    // reaches the comparison with the total.
    if (__builtin_add_overflow(sum, *integer, &sum)) return "the lines overflow";
  }
  // Lines of 700 and 500 match a gross total of 1200; with 1199 the draft is refused.
  if (sum != gross_total)
    return fmt::format("the lines add up to {} but the document says {}", sum, gross_total);
  return std::nullopt;
}

// Checks the kind and the draft before it opens a write. The row returned is either a new one or,
// for an order that already has a live document of this kind, that document.
Result<B2bDocumentRow> enqueue_b2b_document(Engine& engine, const B2bEnqueueRequest& request) {
  const auto kind = json::from_wire_name<B2bKind>(request.kind);
  if (!kind) return invariant("unknown document kind {}", request.kind);
  if (const auto problem = validate_document_draft(request.draft, request.gross_total))
    return invariant(*problem);

  const auto now = timestamp(engine.clock().now());
  const auto trimmed = [](const std::optional<std::string>& text) {
    return text ? std::optional<std::string>(trim(*text)) : std::nullopt;
  };
  return engine.write_unlogged([&](db::Connection& db) -> Result<B2bDocumentRow> {
    // The transaction yields only an id, and the row is read after it, so a new document and one
    // found live are returned in the same way, as stored.
    const auto id = TRY(db.transaction([&]() -> Result<std::string> {
      std::string subject;
      i64 count = 0;
      if (request.order_id) {
        if (!request.prev_document_id) {
          // Asking twice for the same order and kind gives back the first document and ignores the
          // second draft. A correction, which names a previous document, skips this check, since
          // it is meant to stand beside a live one.
          if (const auto live = TRY(live_document(db, *request.order_id, *kind))) return live->id;
        }
        subject = *request.order_id;
        // Counts documents of every status, so that a successor gets a key of its own: the first
        // waybill of order A has "waybill:A:0", and one enqueued after that was cancelled has
        // "waybill:A:1".
        count = TRY(db.one<i64>("SELECT COUNT(*) FROM b2b_documents WHERE order_id = ?1 AND kind = ?2",
                                *request.order_id, *kind));
      } else {
        // Without an order there is nothing to compare with: a fresh id makes the key unique, and
        // each request adds a document.
        subject = new_id();
      }
      B2bDocumentRow row{.id = new_id(),
                         .idempotency_key = fmt::format("{}:{}:{}", request.kind, subject, count),
                         .kind = *kind,
                         .order_id = request.order_id,
                         .customer_id = request.customer_id,
                         .buyer_tin = trimmed(request.buyer_tin),
                         .buyer_name = trimmed(request.buyer_name),
                         .buyer_verified = request.buyer_verified,
                         .business_date = request.business_date,
                         .draft = request.draft,
                         .gross_total = request.gross_total,
                         .status = B2bStatus::Queued,
                         .prev_document_id = request.prev_document_id,
                         .requested_by = request.requested_by,
                         .requested_at = now,
                         .updated_at = now};
      TRY(db.insert(ledger::b2b_documents, row));
      TRY(record_b2b_history(db, row.id, now, request.requested_by, B2bAct::Requested,
                             request.prev_document_id
                                 ? std::optional(history_detail({{"corrects", *request.prev_document_id}}))
                                 : std::nullopt));
      return row.id;
    }));
    return row_by_id(db, id);
  });
}

Result<B2bDocumentRow> b2b_document_by_id(Engine& engine, std::string_view id) {
  return engine.readers().read([&](db::Connection& db) { return row_by_id(db, id); });
}

Result<std::vector<B2bDocumentRow>> list_b2b_documents(Engine& engine, const B2bDocumentFilter& filter,
                                                       i64 limit, i64 offset) {
  // Filters that are not set do not narrow the list, and those that are set must all hold. Both
  // dates are included, so the same day in both selects that day.
  db::Conditions where;
  if (filter.status) where.add("status = ?", *filter.status);
  if (filter.kind) where.add("kind = ?", *filter.kind);
  if (filter.order_id) where.add("order_id = ?", *filter.order_id);
  if (filter.from_date) where.add("business_date >= ?", *filter.from_date);
  if (filter.to_date) where.add("business_date <= ?", *filter.to_date);
  return engine.readers().read([&](db::Connection& db) {
    return ledger::newest_requests(db, ledger::b2b_documents, std::move(where), limit, offset);
  });
}

Result<std::vector<B2bDocumentRow>> b2b_documents_of_order(Engine& engine, std::string_view order_id) {
  return engine.readers().read([&](db::Connection& db) {
    // Oldest first, unlike the customer's list, whose limit has to keep the newest.
    return db.select<B2bDocumentRow>("FROM b2b_documents WHERE order_id = ?1 ORDER BY requested_at",
                                     order_id);
  });
}

Result<std::vector<B2bDocumentRow>> b2b_documents_of_customer(Engine& engine, std::string_view customer_id,
                                                              i64 limit) {
  return engine.readers().read([&](db::Connection& db) {
    return db.select<B2bDocumentRow>(
        "FROM b2b_documents WHERE customer_id = ?1 ORDER BY requested_at DESC, id DESC LIMIT ?2", customer_id,
        limit);
  });
}

// Counts the attempt and sets the time of the next one before the work is done. If the caller dies
// midway, the row comes due again by itself; until then a second claim passes it over. Both happen
// in one transaction, so a failure partway claims nothing.
Result<std::vector<B2bDocumentRow>> claim_b2b_batch(Engine& engine, i64 limit) {
  const auto now = engine.clock().now();
  // One reading of the clock serves the due check, the retry time and updated_at of the whole
  // batch.
  const auto now_text = timestamp(now);
  return engine.write_unlogged([&](db::Connection& db) {
    return db.transaction([&]() -> Result<std::vector<B2bDocumentRow>> {
      // In request order through the documents that wait, never a sort of all that are queued.
      const auto ids = TRY(db.all<std::string>(R"sql(
        SELECT id FROM b2b_documents INDEXED BY ix_b2b_documents_due
         WHERE status IN ('queued', 'drafted') AND (next_attempt_at IS NULL OR next_attempt_at <= ?1)
         ORDER BY requested_at, id LIMIT ?2)sql",
                                               now_text, limit));
      std::vector<B2bDocumentRow> claimed;
      claimed.reserve(ids.size());
      for (const auto& id : ids) {
        // Counted from 1: a row with no attempts yet is claimed as attempt 1, which also picks its
        // wait from next_retry_at().
        const auto attempt = TRY(db.one<i64>("SELECT attempts FROM b2b_documents WHERE id = ?1", id)) + 1;
        TRY(db.run(
            "UPDATE b2b_documents SET attempts = ?2, next_attempt_at = ?3, updated_at = ?4 WHERE id = ?1", id,
            attempt, next_retry_at(attempt, now), now_text));
        // Read after the update, so that the caller sees the attempt it is about to make.
        claimed.push_back(TRY(db.select_one<B2bDocumentRow>("FROM b2b_documents WHERE id = ?1", id)));
      }
      return claimed;
    });
  });
}

// Lists issued documents whose outcome is still open, longest issued first. Nothing is marked, so
// the same rows come back on each call until their status changes or their issue time falls before
// the cut-off.
Result<std::vector<B2bDocumentRow>> list_b2b_reconcile_candidates(Engine& engine, i64 days, i64 limit) {
  const auto cut_off = look_back(engine.clock().now(), days);
  if (!cut_off) return std::vector<B2bDocumentRow>{};
  return engine.readers().read([&](db::Connection& db) {
    // Without the index the planner would rather sort every document of those statuses, years of them.
    return db.select<B2bDocumentRow>(R"sql(
      FROM b2b_documents INDEXED BY ix_b2b_documents_reconcile
     WHERE status IN ('activated', 'sent', 'cancel_requested') AND issued_at >= ?1
     ORDER BY issued_at LIMIT ?2)sql",
                                     *cut_off, limit);
  });
}

Result<> set_b2b_buyer(Engine& engine, std::string_view id, std::string_view tin, std::string_view name) {
  const auto now = timestamp(engine.clock().now());
  const auto buyer_tin = trim(tin);
  const auto buyer_name = trim(name);
  return engine.write_unlogged([&](db::Connection& db) {
    return db.transaction([&]() -> Result<> {
      // Three answers: no value when there is no such document, false when the buyer is already
      // verified with the same details, true when there is something to write. COALESCE is needed
      // because comparing NULL with != gives NULL, not true. Status is not looked at, so the buyer
      // can be set at any stage.
      const auto changed = TRY(db.maybe<bool>(R"sql(
        SELECT buyer_verified = 0 OR COALESCE(buyer_tin, '') != ?2 OR COALESCE(buyer_name, '') != ?3
          FROM b2b_documents WHERE id = ?1)sql",
                                              id, buyer_tin, buyer_name));
      if (!changed) return not_found(not_applicable(id));
      // Repeating the same buyer succeeds without a write, which keeps duplicates out of the
      // history.
      if (!*changed) return {};
      TRY(db.run(R"sql(
        UPDATE b2b_documents SET buyer_tin = ?2, buyer_name = ?3, buyer_verified = 1, updated_at = ?4
         WHERE id = ?1)sql",
                 id, buyer_tin, buyer_name, now));
      return record_b2b_history(db, id, now, std::nullopt, B2bAct::BuyerSet,
                                history_detail({{"buyerName", buyer_name}}));
    });
  });
}

// Clears the attempts and the wait that claiming had set, so the drafted document is due again at
// once for its next step, with the full number of retries.
Result<> draft_b2b_document(Engine& engine, std::string_view id, std::string_view rsge_id) {
  return guarded_act(engine, id, R"sql(
    UPDATE b2b_documents
       SET status = 'drafted', rsge_id = ?3, last_error = NULL, attempts = 0, next_attempt_at = NULL,
           updated_at = ?2
     WHERE id = ?1 AND status = 'queued')sql",
                     {db::Value(rsge_id)}, std::nullopt, B2bAct::Drafted,
                     history_detail({{"externalId", rsge_id}}));
}

// Takes a queued document as well as a drafted one. A waybill becomes sent and any other kind
// activated. Without a number the stored one stays. issued_at, set here, is what
// list_b2b_reconcile_candidates() measures its days from.
Result<> issue_b2b_document(Engine& engine, std::string_view id, const std::optional<std::string>& number) {
  return guarded_act(engine, id, R"sql(
    UPDATE b2b_documents
       SET status = IIF(kind = 'waybill', 'sent', 'activated'), rsge_number = COALESCE(?3, rsge_number),
           last_error = NULL, next_attempt_at = NULL, issued_at = ?2, updated_at = ?2
     WHERE id = ?1 AND status IN ('queued', 'drafted'))sql",
                     {db::Value(number)}, std::nullopt, B2bAct::Issued, number_detail(number));
}

// Only a waybill that is sent can be closed; any other kind or status gets the not-found error of
// guarded_act().
Result<> close_b2b_waybill(Engine& engine, std::string_view id, std::string_view actor) {
  return guarded_act(engine, id, R"sql(
    UPDATE b2b_documents SET status = 'closed', last_error = NULL, updated_at = ?2
     WHERE id = ?1 AND kind = 'waybill' AND status = 'sent')sql",
                     {}, std::string(actor), B2bAct::Closed);
}

// Records a failed attempt. A final failure moves the document to error and clears its next
// attempt; any other keeps the status and the retry time that claim_b2b_batch() set, so no wait is
// worked out here.
Result<> fail_b2b_document(Engine& engine, std::string_view id, std::string_view error,
                           std::string_view classification) {
  const auto now = timestamp(engine.clock().now());
  return engine.write_unlogged([&](db::Connection& db) {
    return db.transaction([&]() -> Result<> {
      const auto attempts = TRY(db.maybe<i64>("SELECT attempts FROM b2b_documents WHERE id = ?1", id));
      if (!attempts) return not_found("no b2b document {}", id);
      bool final = false;
      if (classification == "rejected") {
        final = true;
      } else if (classification == "retryable") {
        // Claiming has already counted the attempt that failed. On a ladder of n steps, the
        // failure of attempt n is still retried and that of attempt n + 1 is final.
        final = *attempts > outbox_ladder_steps;
      } else {
        return invariant("unknown b2b failure classification {}", classification);
      }
      // An issued or withdrawn document keeps its state: the late failure of an attempt that raced the issue
      // or the withdrawal must not turn it back into one that a person would retry.
      const auto changed = TRY(db.run_counting(R"sql(
        UPDATE b2b_documents
           SET status = IIF(?4, 'error', status), last_error = ?2, updated_at = ?3,
               next_attempt_at = IIF(?4, NULL, next_attempt_at)
         WHERE id = ?1 AND status IN ('queued', 'drafted'))sql",
                                               id, error, now, final));
      // The late report is not an error for the caller; it just leaves neither a change nor a
      // history entry.
      if (changed == 0) return {};
      return record_b2b_history(db, id, now, std::nullopt, B2bAct::Failed,
                                history_detail({{"attempt", *attempts}, {"error", error}, {"final", final}}));
    });
  });
}

Result<> reconcile_b2b_document(Engine& engine, std::string_view id, std::string_view status,
                                const std::optional<std::string>& number) {
  const auto outcome = json::from_wire_name<B2bStatus>(status);
  // A text that names no status gives an empty optional, which differs from all three and is
  // refused here too, so *outcome below has a value.
  if (outcome != B2bStatus::Confirmed && outcome != B2bStatus::Refused && outcome != B2bStatus::Cancelled)
    return invariant("not a reconcile status: {}", status);
  // Confirmed, refused and cancelled are not among the statuses to start from, so a repeated
  // report gets not-found rather than a second history entry.
  return guarded_act(engine, id, R"sql(
    UPDATE b2b_documents SET status = ?3, rsge_number = COALESCE(?4, rsge_number), updated_at = ?2
     WHERE id = ?1 AND status IN ('activated', 'sent', 'closed', 'cancel_requested'))sql",
                     {db::Value(*outcome), db::Value(number)}, std::nullopt, B2bAct::Reconciled,
                     number_detail(number));
}

// Withdraws a document that has not been issued, in one step. For an issued one
// request_b2b_cancel() applies, which waits for an outcome.
Result<> cancel_b2b_document(Engine& engine, std::string_view id, std::string_view actor) {
  const auto now = timestamp(engine.clock().now());
  return engine.write_unlogged([&](db::Connection& db) {
    return db.transaction([&]() -> Result<> {
      const auto status = TRY(db.maybe<B2bStatus>("SELECT status FROM b2b_documents WHERE id = ?1", id));
      if (!status) return not_found("no b2b document {}", id);
      if (*status != B2bStatus::Queued && *status != B2bStatus::Drafted && *status != B2bStatus::Error)
        return invariant("a document that is {} cannot be withdrawn here",
                         json::wire_name<B2bStatus>(*status));
      // Needs no status in its WHERE, because the status was checked just above in the same
      // transaction. last_error holds who cancelled, not a failure.
      TRY(db.run(R"sql(
        UPDATE b2b_documents SET status = 'cancelled', next_attempt_at = NULL, last_error = ?2, updated_at = ?3
         WHERE id = ?1)sql",
                 id, fmt::format("cancelled by {}", actor), now));
      return record_b2b_history(db, id, now, std::string(actor), B2bAct::Withdrawn);
    });
  });
}

// Only notes the wish: the document stays live until reconcile_b2b_document() reports how it
// ended. Even a confirmed document can be taken back this way.
Result<> request_b2b_cancel(Engine& engine, std::string_view id, std::string_view actor) {
  return guarded_act(engine, id, R"sql(
    UPDATE b2b_documents SET status = 'cancel_requested', last_error = ?3, updated_at = ?2
     WHERE id = ?1 AND status IN ('activated', 'sent', 'closed', 'confirmed'))sql",
                     {db::Value(fmt::format("cancellation requested by {}", actor))}, std::string(actor),
                     B2bAct::CancelRequested);
}

Result<B2bDocumentRow> retry_b2b_document(Engine& engine, std::string_view id, std::string_view actor) {
  const auto now = timestamp(engine.clock().now());
  return engine.write_unlogged([&](db::Connection& db) -> Result<B2bDocumentRow> {
    TRY(db.transaction([&]() -> Result<> {
      const auto row = TRY(db.select_first<B2bDocumentRow>("FROM b2b_documents WHERE id = ?1", id));
      // A document that does not exist gets the same refusal as one in another status.
      if (!row || row->status != B2bStatus::Error)
        return invariant("document {} is not in error, nothing to retry", id);
      // Only a correction may stand beside a live document of its order: anything else would be issued twice.
      if (row->order_id && !row->prev_document_id) {
        // Say a waybill failed and a second one was enqueued for the order and sent: retrying the
        // first is then refused, and the message names the second.
        if (const auto other = TRY(live_document(db, *row->order_id, row->kind, id)))
          return invariant("document {} cannot be retried — its order has a live {} already ({})", id,
                           json::wire_name(row->kind), other->id);
      }
      // A document with an rsge_id was drafted before it failed, so it resumes at drafted; one
      // without starts over at queued. Zero attempts and no wait make it due at once. The prefix
      // stays NULL where there was no error text, as || with NULL gives NULL.
      TRY(db.run(R"sql(
        UPDATE b2b_documents
           SET status = IIF(rsge_id IS NULL, 'queued', 'drafted'), attempts = 0, next_attempt_at = NULL,
               requested_by = ?2, last_error = '(retried) ' || last_error, updated_at = ?3
         WHERE id = ?1 AND status = 'error')sql",
                 id, actor, now));
      // `row` was read before the update, so the history keeps the error text as it was, without
      // the prefix added above.
      return record_b2b_history(db, id, now, std::string(actor), B2bAct::Retried,
                                row->last_error
                                    ? std::optional(history_detail({{"previousError", *row->last_error}}))
                                    : std::nullopt);
    }));
    return row_by_id(db, id);
  });
}

// Gathers the history of all the order's documents, corrections included, into one list in the
// order of the entries' ids. Documents without an order are not reachable this way.
Result<std::vector<B2bHistoryEntry>> b2b_history_rows(Engine& engine, std::string_view order_id) {
  return engine.readers().read([&](db::Connection& db) {
    return db.select<B2bHistoryEntry>(R"sql(
      FROM b2b_document_history
     WHERE document_id IN (SELECT id FROM b2b_documents WHERE order_id = ?1)
     ORDER BY id)sql",
                                      order_id);
  });
}

}  // namespace tessaron::engine
