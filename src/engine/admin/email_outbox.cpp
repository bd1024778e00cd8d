/*
 * Takes e-mail rows from pending to sent, failed, rejected or cancelled, and back to pending when
 * they are armed again. enqueue_email derives a key from the message's intent and uses it to
 * choose between answering, re-arming and inserting a row. claim_email_batch counts the attempt
 * and sets the next due time before it hands a row out, and mark_email_sent or mark_email_failed
 * then records the outcome, relying on that count. A claimed row has no status of its own: it
 * stays pending, with next_attempt_at holding other claims off.
 */
#include "engine/admin/email_outbox.h"

#include "base/encoding.h"
#include "base/ids.h"
#include "base/text.h"
#include "config/permissions.h"
#include "config/venue_settings.h"
#include "engine/admin/ledgers.h"
#include "engine/admin/outbox_ladder.h"
#include "queries/purchasing.h"

namespace tessaron::engine {
namespace {

// What enqueue_email needs of a row with the same key: the status decides whether it is armed
// again, and the attempts and last error go into the note about the retry.
struct KeyedRow {
  RECORD(KeyedRow);
  FIELD(std::string, id);
  FIELD(EmailStatus, status);
  FIELD(i64, attempts);
  FIELD(std::optional<std::string>, last_error);
};

// The writing functions end with this read, so their callers get the row as it is stored.
Result<EmailOutboxRow> row_by_id(db::Connection& db, std::string_view id) {
  auto row = TRY(db.select_first<EmailOutboxRow>("FROM email_outbox WHERE id = ?1", id));
  if (!row) return not_found("no outbox row {}", id);
  return *std::move(row);
}

/// A purchase order leaves only as the document the supplier was issued, by someone who may buy.
Result<> check_purchase_order_send(db::Connection& db, const EmailEnqueueRequest& request) {
  TRY(config::require_permission(db, request.requested_by, Permission::PurchasingWrite));
  if (!TRY(config::read(db, settings::purchasing_enabled)) || !TRY(config::read(db, settings::email_enabled)))
    return invariant("Purchasing and Email must be on");
  // The subject reads order, colon, revision: "po7:3" splits at index 3 into the order "po7" and
  // the revision "3". A request without a subject is refused like one without a colon.
  const auto colon = request.subject_id ? request.subject_id->find(':') : std::string::npos;
  if (colon == std::string::npos) return invariant("purchase email needs its issued document revision");
  const auto order =
      TRY(queries::read_purchase_order(db, std::string_view(*request.subject_id).substr(0, colon)));
  if (!order) return invariant("no such purchase order");
  const auto revision = parse_integer(std::string_view(*request.subject_id).substr(colon + 1));
  // The revision has to match the order as it stands now: a message composed for revision 3 is
  // refused once the order is at revision 4.
  if (order->owner_scope || order->status != PurchaseStatus::Issued || revision != order->revision)
    return illegal_state("only the current issued local purchase order can be emailed");
  return {};
}

/// Undecodable text is stored as no attachment; the drain then refuses to send the row.
std::optional<Bytes> frozen_attachment(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  auto bytes = from_base64(*text);
  if (!bytes) return std::nullopt;
  return Bytes(bytes->begin(), bytes->end());
}

// Keeps a trace of the earlier arming, whose count the update resets: three attempts that ended
// failed with "timeout" give "(retried after 3 attempt(s), failed) timeout".
std::string retry_note(const KeyedRow& row) {
  auto note = fmt::format("(retried after {} attempt(s), {})", row.attempts, json::wire_name(row.status));
  if (row.last_error) note += " " + *row.last_error;
  return note;
}

Result<std::string> cut_off_before(Instant now, i64 days) {
  // Past these the stored form of a time no longer sorts as text.
  constexpr i64 most_days = 3'000'000;
  if (days > most_days || days < -most_days) return invariant("{} days is outside the calendar", days);
  const auto cut_off = now - std::chrono::days(days);
  const auto text = timestamp(cut_off);
  // Cut-offs are compared with stored times as text, which works only at equal width and without a
  // sign. The limit alone is not enough: 3,000,000 days is about 8,200 years, which from a
  // present-day date leads before year zero, and a negative count of that size leads past year
  // 9999.
  if (text.size() != timestamp(now).size() || text.starts_with('-'))
    return invariant("{} days is outside the calendar", days);
  return text;
}

}  // namespace

Result<EmailOutboxRow> enqueue_email(Engine& engine, const EmailEnqueueRequest& request) {
  const auto kind = json::from_wire_name<EmailKind>(request.kind);
  // The front end composes only the kinds that it has words for, so another is its fault, not the operator's.
  if (!kind) return internal_error("unknown message kind {}", request.kind);
  return engine.write_unlogged([&](db::Connection& db) -> Result<EmailOutboxRow> {
    if (kind == EmailKind::PurchaseOrder) TRY(check_purchase_order_send(db, request));
    const auto recipient = std::string(trim(request.recipient));
    // The recipient is trimmed and lowered for the key, so spacing and ASCII case do not make a
    // new intent: kind "k", no subject, variant "v" and recipient " ANN " give "k::v:ann". The row
    // itself keeps the case that was typed.
    const auto key = fmt::format("{}:{}:{}:{}", request.kind, request.subject_id.value_or(""),
                                 request.variant, ascii_lower(recipient));
    const auto now = timestamp(engine.clock().now());
    const auto attachment = frozen_attachment(request.attachment_base64);

    const auto existing = TRY(db.select_first<KeyedRow>("FROM email_outbox WHERE idempotency_key = ?1", key));
    // Pending includes a row that a claim has already handed out, so its content must not change
    // here. The new content of such a request is dropped.
    if (existing && (existing->status == EmailStatus::Sent || existing->status == EmailStatus::Pending)) {
      return row_by_id(db, existing->id);
    }
    if (existing) {
      // Zero attempts start the ladder afresh, and an empty next_attempt_at makes the row due at
      // the next claim. The new requested_at puts it behind older requests and restarts its age
      // for strip_email_attachments. The id, order_id and customer_id stay as first stored.
      TRY(db.run(R"sql(
        UPDATE email_outbox
           SET status = 'pending', attempts = 0, next_attempt_at = NULL, sent_at = NULL, unconfirmed = 0,
               last_error = ?2,
               recipient = ?3, language = ?4, message = ?5, attachment = ?6, requested_by = ?7, requested_at = ?8
         WHERE id = ?1)sql",
                 existing->id, retry_note(*existing), recipient, request.language, request.message,
                 attachment, request.requested_by, now));
      return row_by_id(db, existing->id);
    }
    const auto id = new_id();
    // The attachment goes in through the table's second record because EmailOutboxRow does not
    // carry it; claim_email_batch fetches it with a query of its own.
    TRY(db.insert(ledger::email_outbox, {.attachment = attachment},
                  {.id = id,
                   .idempotency_key = key,
                   .kind = *kind,
                   .subject_id = request.subject_id,
                   .order_id = request.order_id,
                   .customer_id = request.customer_id,
                   .recipient = recipient,
                   .language = request.language,
                   .message = request.message,
                   .status = EmailStatus::Pending,
                   .attempts = 0,
                   .requested_by = request.requested_by,
                   .requested_at = now}));
    return row_by_id(db, id);
  });
}

Result<EmailOutboxRow> email_outbox_row_by_id(Engine& engine, std::string_view id) {
  return engine.readers().read([&](db::Connection& db) { return row_by_id(db, id); });
}

Result<std::vector<EmailOutboxRow>> list_email_outbox(Engine& engine, const EmailOutboxFilter& filter,
                                                      i64 limit, i64 offset) {
  db::Conditions where;
  if (filter.status) where.add("status = ?", *filter.status);
  if (filter.kind) where.add("kind = ?", *filter.kind);
  // Both sides are lowered, since the column keeps the case that was typed.
  if (filter.recipient) where.add("lower(recipient) = ?", ascii_lower(trim(*filter.recipient)));
  return engine.readers().read([&](db::Connection& db) {
    // `where` is captured by reference and moved out here, so the callback has its filters for one
    // run only.
    return ledger::newest_requests(db, ledger::email_outbox, std::move(where), limit, offset);
  });
}

Result<std::vector<EmailOutboxRow>> email_outbox_rows_of_order(Engine& engine, std::string_view order_id) {
  return engine.readers().read([&](db::Connection& db) {
    return db.select<EmailOutboxRow>(
        "FROM email_outbox WHERE order_id = ?1 ORDER BY requested_at ASC, id ASC", order_id);
  });
}

Result<std::vector<EmailOutboxJob>> claim_email_batch(Engine& engine, i64 limit) {
  // The clock is read once, so the test for due rows and all the new due times of a batch reckon
  // from the same moment.
  const auto now = engine.clock().now();
  const auto now_text = timestamp(now);
  return engine.write_unlogged([&](db::Connection& db) {
    // An error at any row rolls back the whole batch. Without the transaction, rows handled before
    // it would have used up an attempt and been deferred without reaching the caller.
    return db.transaction([&]() -> Result<std::vector<EmailOutboxJob>> {
      const auto ids = TRY(db.all<std::string>(R"sql(
        SELECT id FROM email_outbox
         WHERE status = 'pending' AND (next_attempt_at IS NULL OR next_attempt_at <= ?1)
         ORDER BY requested_at ASC, id ASC LIMIT ?2)sql",
                                               now_text, limit));
      std::vector<EmailOutboxJob> jobs;
      jobs.reserve(ids.size());
      for (const auto& id : ids) {
        // The count is raised before the send, so an attempt whose outcome is never reported still
        // counts. A new row goes from 0 to 1 and is deferred by one minute; one at 7 goes to 8,
        // where next_retry_at gives none and the column becomes NULL.
        const auto attempt = TRY(db.one<i64>("SELECT attempts FROM email_outbox WHERE id = ?1", id)) + 1;
        TRY(db.run("UPDATE email_outbox SET attempts = ?2, next_attempt_at = ?3 WHERE id = ?1", id, attempt,
                   next_retry_at(attempt, now)));
        // Read after the update, so the job shows the raised count and the new due time.
        auto row = TRY(db.select_one<EmailOutboxRow>("FROM email_outbox WHERE id = ?1", id));
        const auto attachment =
            TRY(db.one<std::optional<Bytes>>("SELECT attachment FROM email_outbox WHERE id = ?1", id));
        jobs.push_back({.row = std::move(row),
                        .attachment_base64 =
                            attachment
                                ? std::optional(base64(std::string_view(
                                      reinterpret_cast<const char*>(attachment->data()), attachment->size())))
                                : std::nullopt});
      }
      return jobs;
    });
  });
}

Result<> mark_email_sent(Engine& engine, std::string_view id, std::string_view provider,
                         const std::optional<std::string>& provider_message_id) {
  return engine.write_unlogged([&](db::Connection& db) -> Result<> {
    const auto changed =
        TRY(db.run_counting(R"sql(
      UPDATE email_outbox
         SET status = 'sent', sent_at = ?2, last_error = NULL, next_attempt_at = NULL, unconfirmed = 0,
             provider = ?3, provider_message_id = ?4
       WHERE id = ?1)sql",
                            id, timestamp(engine.clock().now()), provider, provider_message_id));
    // The WHERE tests nothing but the id, so zero changed rows can only mean that there is no such
    // row.
    if (changed == 0) return not_found("no outbox row {}", id);
    return {};
  });
}

Result<> mark_email_failed(Engine& engine, std::string_view id, std::string_view error,
                           std::string_view classification, const std::optional<std::string>& provider) {
  return engine.write_unlogged([&](db::Connection& db) -> Result<> {
    // The claim has already counted the attempt being reported, so this figure includes it.
    const auto attempts = TRY(db.maybe<i64>("SELECT attempts FROM email_outbox WHERE id = ?1", id));
    if (!attempts) return not_found("no outbox row {}", id);
    EmailStatus status{};
    const bool unconfirmed = classification == "unconfirmed";
    if (classification == "rejected") {
      status = EmailStatus::Rejected;
    } else if (classification == "retryable") {
      // A failure at attempt 7 leaves the row pending until the time its claim set, 480 minutes
      // after that claim. At attempt 8 there is no step left and the row becomes failed.
      status = *attempts > outbox_ladder_steps ? EmailStatus::Failed : EmailStatus::Pending;
    } else if (unconfirmed) {
      // Sending it again by itself could deliver it twice: it waits for someone to say.
      status = EmailStatus::Failed;
    } else {
      return invariant("unknown email failure classification {}", classification);
    }
    // The status test sits in the UPDATE, so a late report on a settled row changes nothing and
    // still succeeds. A row that stays pending keeps the due time from its claim, any other loses
    // it, and without a provider in the report the stored one remains.
    TRY(db.run(R"sql(
      UPDATE email_outbox
         SET status = ?2, last_error = ?3, provider = COALESCE(?4, provider),
             next_attempt_at = IIF(?2 = 'pending', next_attempt_at, NULL), unconfirmed = ?5
       WHERE id = ?1 AND status = 'pending')sql",
               id, status, error, provider, unconfirmed));
    return {};
  });
}

Result<> cancel_email(Engine& engine, std::string_view id, std::string_view actor) {
  return engine.write_unlogged([&](db::Connection& db) -> Result<> {
    const auto status = TRY(db.maybe<EmailStatus>("SELECT status FROM email_outbox WHERE id = ?1", id));
    if (!status) return not_found("no outbox row {}", id);
    // A claimed row is still pending, so it can be cancelled while its send is under way. If that
    // send succeeds, mark_email_sent still turns the row to sent.
    if (*status != EmailStatus::Pending)
      return invariant("an outbox message that is {} cannot be cancelled",
                       json::wire_name<EmailStatus>(*status));
    // The note in last_error outlives the cancelling: if the same intent is queued again,
    // retry_note carries it over.
    return db.run(
        "UPDATE email_outbox SET status = 'cancelled', next_attempt_at = NULL, last_error = ?2 WHERE id = ?1",
        id, fmt::format("cancelled by {}", actor));
  });
}

Result<> leave_email(Engine& engine, std::string_view id, std::string_view actor) {
  return engine.write_unlogged([&](db::Connection& db) -> Result<> {
    const auto row = TRY(db.select_first<EmailOutboxRow>("FROM email_outbox WHERE id = ?1", id));
    if (!row) return not_found("no outbox row {}", id);
    // An ordinary failure is refused here, because leaving is only for a row that
    // mark_email_failed marked unconfirmed.
    if (row->status != EmailStatus::Failed || !row->unconfirmed)
      return invariant("only a message that may have arrived can be left as it is");
    // The unconfirmed mark and last_error are left untouched, so the row still shows why it was in
    // doubt. requested_by now names whoever settled it.
    return db.run(R"sql(
      UPDATE email_outbox SET status = 'cancelled', next_attempt_at = NULL, requested_by = ?2 WHERE id = ?1)sql",
                  id, actor);
  });
}

Result<EmailOutboxRow> resend_email(Engine& engine, std::string_view id, std::string_view actor) {
  return engine.write_unlogged([&](db::Connection& db) -> Result<EmailOutboxRow> {
    // No status is tested, so a sent row goes out again too. Joining text to NULL gives NULL in
    // SQL, so a row without an error gets no "(resent)" note.
    const auto changed = TRY(db.run_counting(R"sql(
      UPDATE email_outbox
         SET status = 'pending', attempts = 0, next_attempt_at = NULL, sent_at = NULL, unconfirmed = 0,
             requested_by = ?2,
             requested_at = ?3, last_error = '(resent) ' || last_error
       WHERE id = ?1)sql",
                                             id, actor, timestamp(engine.clock().now())));
    if (changed == 0) return not_found("no outbox row {}", id);
    return row_by_id(db, id);
  });
}

Result<i64> strip_email_attachments(Engine& engine, i64 days) {
  // Worked out before any write, so a count of days outside the calendar is refused with no row
  // touched.
  const auto cut_off = TRY(cut_off_before(engine.clock().now(), days));
  return engine.write_unlogged([&](db::Connection& db) {
    // Pending rows keep their attachment because a later claim has to hand it out. Rows already
    // without one are skipped, so the answer counts only what this run stripped, and a repeat with
    // the same cut-off does not count them again.
    return db.run_counting(R"sql(
      UPDATE email_outbox SET attachment = NULL
       WHERE attachment IS NOT NULL AND status <> 'pending' AND requested_at < ?1)sql",
                           cut_off);
  });
}

}  // namespace tessaron::engine
