/*
 * Exposes the master's e-mail outbox as commands, each a thin wrapper that runs one engine
 * function through `on_master`. A message is enqueued, claimed in a batch, sent by code elsewhere,
 * and then marked as sent or failed; the remaining commands list the ledger or let a person
 * resend, leave, cancel or strip messages. Claiming comes before sending because the claim sets
 * the next retry time. Commands wrapped in `refusal_logged` turn a rejection into an internal
 * error, while the others hand back the engine's result unchanged.
 */
#include "engine/admin/email_outbox.h"
#include "app/command.h"

namespace tessaron::app {
namespace {

/// The drain's and the ledger's own acts answer every refusal as "internal error", having logged it: their
/// screens treat any failure alike.
template <class T>
Result<T> refusal_logged(Result<T> outcome) {
  // The order of the two tests matters: `error()` may be called only once the outcome is known to
  // have failed. Success and failures that are not rejections pass through untouched, so only a
  // rejection is rewritten below.
  if (outcome || !outcome.error().is_rejection()) return outcome;
  return internal_error("{}", outcome.error().describe());
}

Result<EmailOutboxRow> email_enqueue(Call& call, const EmailEnqueueRequest& request) {
  // The callback captures its arguments by reference here and in the commands below. That holds
  // because `on_master` returns the callback's own result, so the callback has finished before the
  // arguments go out of scope.
  return call.on_master([&](engine::Engine& engine) { return engine::enqueue_email(engine, request); });
}
COMMAND(email_enqueue, "request",
        "Queues one message with its PDF frozen, or answers the row that already carries the same intent. "
        "Master only.");

// `limit` and `offset` reach the engine as they came; this layer sets no bounds. With a limit of
// 50, the third page starts at offset 100.
Result<std::vector<EmailOutboxRow>> email_outbox_list(Call& call, const EmailOutboxFilter& filter, i64 limit,
                                                      i64 offset) {
  return call.on_master(
      [&](engine::Engine& engine) { return engine::list_email_outbox(engine, filter, limit, offset); });
}
COMMAND(email_outbox_list, "filter, limit, offset",
        "One page of the e-mail ledger, newest request first. Master only.");

Result<std::vector<EmailOutboxRow>> email_outbox_for_order(Call& call, const std::string& order_id) {
  return call.on_master(
      [&](engine::Engine& engine) { return engine::email_outbox_rows_of_order(engine, order_id); });
}
COMMAND(email_outbox_for_order, "orderId", "Where an order was e-mailed, oldest request first. Master only.");

Result<std::vector<EmailOutboxJob>> email_outbox_next_batch(Call& call, i64 limit) {
  // This changes state although it answers a list: each claimed message is held back until its
  // next retry time. Calling it merely to look at the queue would delay those messages, so use
  // `email_outbox_list` for that.
  return call.on_master([&](engine::Engine& engine) { return engine::claim_email_batch(engine, limit); });
}
COMMAND(email_outbox_next_batch, "limit",
        "Claims at most `limit` due messages with their PDFs, oldest request first. Each is held back until "
        "its next time on the retry ladder, so a send cut off by a crash costs a retry, not a duplicate. "
        "Master only.");

// Takes the engine instead of a `Call`, so it has to run inside an `on_master` callback, as the
// command below does.
Result<> email_outbox_mark_sent_on_master(engine::Engine& engine, const std::string& id,
                                          const std::string& provider,
                                          const std::optional<std::string>& provider_message_id) {
  return engine::mark_email_sent(engine, id, provider, provider_message_id);
}

// `provider` is required here, since something accepted the message, but the provider's message id
// may be absent. In `email_outbox_mark_failed` the provider itself is optional.
Result<> email_outbox_mark_sent(Call& call, const std::string& id, const std::string& provider,
                                const std::optional<std::string>& provider_message_id) {
  return call.on_master([&](engine::Engine& engine) {
    return email_outbox_mark_sent_on_master(engine, id, provider, provider_message_id);
  });
}
COMMAND(email_outbox_mark_sent, "id, provider, providerMessageId",
        "The sending path accepted the message, which is no proof of delivery. Master only.");

Result<> email_outbox_mark_failed(Call& call, const std::string& id, const std::string& error,
                                  const std::string& classification,
                                  const std::optional<std::string>& provider) {
  return refusal_logged(call.on_master([&](engine::Engine& engine) {
    // `classification` travels as plain text and is not checked at this level. It decides whether
    // the message is tried again, so a sender must pass on the class it was given and not pick one
    // of its own.
    return engine::mark_email_failed(engine, id, error, classification, provider);
  }));
}
COMMAND(email_outbox_mark_failed, "id, error, classification, provider",
        "One failed attempt, \"retryable\", \"rejected\" or \"unconfirmed\" (sent whole, never answered: it "
        "may have arrived and is not sent again by itself); only a pending message changes. Master only.");

Result<EmailOutboxRow> email_outbox_resend(Call& call, const std::string& id, const std::string& actor) {
  // `actor` is handed to the engine as given, here and in the leave and cancel commands. Nothing
  // in this layer looks up who that is or what they may do.
  return refusal_logged(
      call.on_master([&](engine::Engine& engine) { return engine::resend_email(engine, id, actor); }));
}
COMMAND(email_outbox_resend, "id, actor",
        "Sends a message again as it was frozen, requested now by `actor`. Master only.");

Result<> email_outbox_leave(Call& call, const std::string& id, const std::string& actor) {
  return refusal_logged(
      call.on_master([&](engine::Engine& engine) { return engine::leave_email(engine, id, actor); }));
}
COMMAND(email_outbox_leave, "id, actor",
        "Leaves a message that may have arrived as it is, on `actor`'s word, so that it is not sent again. "
        "Master only.");

Result<> email_outbox_cancel(Call& call, const std::string& id, const std::string& actor) {
  return refusal_logged(
      call.on_master([&](engine::Engine& engine) { return engine::cancel_email(engine, id, actor); }));
}
COMMAND(email_outbox_cancel, "id, actor", "Withdraws a pending message. Master only.");

Result<i64> email_outbox_strip_attachments(Call& call, i64 older_than_days) {
  // The count comes back through `refusal_logged` unchanged on success. The age is in days and
  // counts from the request, not from the sending.
  return refusal_logged(call.on_master(
      [&](engine::Engine& engine) { return engine::strip_email_attachments(engine, older_than_days); }));
}
COMMAND(email_outbox_strip_attachments, "olderThanDays",
        "Drops the kept PDF of settled messages requested longer ago, keeping the rows. Answers how many. "
        "Master only.");

}  // namespace
}  // namespace tessaron::app
