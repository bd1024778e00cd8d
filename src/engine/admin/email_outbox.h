#pragma once

#include "engine/core/engine.h"
#include "model/email_outbox.h"

/// The master's ledger of outbound e-mail. Each message is one row that freezes what is sent; the front end's
/// drain claims due rows, sends them and records how it went. Bookkeeping like the close queue: nothing here
/// leaves an event or reaches a replica.
namespace tessaron::engine {

/// Queues one message, or answers the row that already carries its intent (kind, subject, variant and the
/// recipient in lower case). A row of that intent that failed, was rejected or cancelled is armed again with
/// the new content; one that is pending or sent is answered unchanged. A purchase order goes only from
/// someone who may buy, while purchasing and e-mail are on, and as its current issued local revision.
Result<EmailOutboxRow> enqueue_email(Engine& engine, const EmailEnqueueRequest& request);

/// Refuses NOT_FOUND "no outbox row {id}".
Result<EmailOutboxRow> email_outbox_row_by_id(Engine& engine, std::string_view id);

/// Newest request first.
Result<std::vector<EmailOutboxRow>> list_email_outbox(Engine& engine, const EmailOutboxFilter& filter,
                                                      i64 limit, i64 offset);

/// Oldest request first.
Result<std::vector<EmailOutboxRow>> email_outbox_rows_of_order(Engine& engine, std::string_view order_id);

/// Takes up to `limit` due pending rows, oldest request first, and before answering raises their attempts
/// and moves their next try up the ladder. That time is the lease: no later claim returns the row before it.
/// All or nothing.
Result<std::vector<EmailOutboxJob>> claim_email_batch(Engine& engine, i64 limit);

/// The sending path accepted the message, whatever the row's status was: it did go out.
Result<> mark_email_sent(Engine& engine, std::string_view id, std::string_view provider,
                         const std::optional<std::string>& provider_message_id);

/// One failed attempt, "retryable", "rejected" or "unconfirmed". Only a pending row changes: the late outcome
/// of a send must not bring back a message that was cancelled or has gone out meanwhile. A retryable failure
/// leaves the row waiting for its ladder time, or makes it `failed` once the ladder is climbed. An
/// unconfirmed one, a message that went out whole without an answer to its end, makes it `failed` and
/// `unconfirmed` at once: it may have arrived, and only a person sends it again.
Result<> mark_email_failed(Engine& engine, std::string_view id, std::string_view error,
                           std::string_view classification, const std::optional<std::string>& provider);

/// Withdraws a pending message.
Result<> cancel_email(Engine& engine, std::string_view id, std::string_view actor);

/// Settles a message that may have arrived as it is, on the word of `actor`: it becomes `cancelled`, still
/// marked unconfirmed, and is not sent again.
Result<> leave_email(Engine& engine, std::string_view id, std::string_view actor);

/// Puts any row back to pending with its frozen message, requested again by `actor`.
Result<EmailOutboxRow> resend_email(Engine& engine, std::string_view id, std::string_view actor);

/// Drops the PDF of every settled row requested more than `days` days ago, keeping the rows. Answers how many
/// were stripped.
Result<i64> strip_email_attachments(Engine& engine, i64 days);

}  // namespace tessaron::engine
