#include "engine/admin/b2b_outbox.h"
#include "app/command.h"

namespace tessaron::app {
namespace {

/// Runs one act of the document ledger on the master. The ledger's refusals reach the front end as "internal
/// error" like any other failure, with their code and message in the log: the drain and the screens only
/// tell failure from success.
template <class Operation>
auto on_ledger(Call& call, Operation&& operation) -> std::invoke_result_t<Operation, engine::Engine&> {
  auto outcome = call.on_master(std::forward<Operation>(operation));
  if (!outcome && outcome.error().is_rejection()) return internal_error(outcome.error().describe());
  return outcome;
}

Result<B2bDocumentRow> b2b_enqueue(Call& call, const B2bEnqueueRequest& request) {
  return on_ledger(call,
                   [&](engine::Engine& engine) { return engine::enqueue_b2b_document(engine, request); });
}
COMMAND(b2b_enqueue, "request",
        "Queues one tax document with its draft frozen, or answers the order's live document of that kind. "
        "Master only.");

Result<B2bDocumentRow> b2b_document_get(Call& call, const std::string& id) {
  return on_ledger(call, [&](engine::Engine& engine) { return engine::b2b_document_by_id(engine, id); });
}
COMMAND(b2b_document_get, "id", "One document of the ledger. Master only.");

Result<std::vector<B2bDocumentRow>> b2b_documents_list(Call& call, const B2bDocumentFilter& filter, i64 limit,
                                                       i64 offset) {
  return on_ledger(call, [&](engine::Engine& engine) {
    return engine::list_b2b_documents(engine, filter, limit, offset);
  });
}
COMMAND(b2b_documents_list, "filter, limit, offset",
        "One page of the ledger, newest request first. Master only.");

Result<std::vector<B2bDocumentRow>> b2b_documents_for_order(Call& call, const std::string& order_id) {
  return on_ledger(call,
                   [&](engine::Engine& engine) { return engine::b2b_documents_of_order(engine, order_id); });
}
COMMAND(b2b_documents_for_order, "orderId", "The documents of one order, oldest request first. Master only.");

Result<std::vector<B2bHistoryEntry>> b2b_history_for_order(Call& call, const std::string& order_id) {
  return on_ledger(call, [&](engine::Engine& engine) { return engine::b2b_history_rows(engine, order_id); });
}
COMMAND(b2b_history_for_order, "orderId",
        "What happened to the documents of one order, in the order it happened. Master only.");

Result<std::vector<B2bDocumentRow>> b2b_documents_for_customer(Call& call, const std::string& customer_id,
                                                               i64 limit) {
  return on_ledger(call, [&](engine::Engine& engine) {
    return engine::b2b_documents_of_customer(engine, customer_id, limit);
  });
}
COMMAND(b2b_documents_for_customer, "customerId, limit",
        "A customer's documents, newest request first, at most `limit`. Master only.");

Result<std::vector<B2bDocumentRow>> b2b_next_batch(Call& call, i64 limit) {
  return on_ledger(call, [&](engine::Engine& engine) { return engine::claim_b2b_batch(engine, limit); });
}
COMMAND(
    b2b_next_batch, "limit",
    "Claims up to `limit` due queued or drafted documents, oldest request first: their attempts are raised "
    "and their next try scheduled before they are answered. Master only.");

Result<std::vector<B2bDocumentRow>> b2b_reconcile_candidates(Call& call, i64 within_days, i64 limit) {
  return on_ledger(call, [&](engine::Engine& engine) {
    return engine::list_b2b_reconcile_candidates(engine, within_days, limit);
  });
}
COMMAND(b2b_reconcile_candidates, "withinDays, limit",
        "Activated, sent and cancel_requested documents issued within that many days, earliest issue first, "
        "to ask the revenue service about. Master only.");

Result<> b2b_set_buyer(Call& call, const std::string& id, const std::string& tin, const std::string& name) {
  return on_ledger(call,
                   [&](engine::Engine& engine) { return engine::set_b2b_buyer(engine, id, tin, name); });
}
COMMAND(b2b_set_buyer, "id, tin, name", "Records the buyer that the revenue service confirmed. Master only.");

Result<> b2b_mark_drafted(Call& call, const std::string& id, const std::string& rsge_id) {
  return on_ledger(call,
                   [&](engine::Engine& engine) { return engine::draft_b2b_document(engine, id, rsge_id); });
}
COMMAND(b2b_mark_drafted, "id, rsgeId",
        "The revenue service holds a draft of a queued document under that id; attempts start again at 0. "
        "Fails, changing nothing, when the document is no longer queued: then it must not be issued. "
        "Master only.");

Result<> b2b_mark_issued(Call& call, const std::string& id, const std::optional<std::string>& rsge_number) {
  return on_ledger(
      call, [&](engine::Engine& engine) { return engine::issue_b2b_document(engine, id, rsge_number); });
}
COMMAND(b2b_mark_issued, "id, rsgeNumber",
        "A queued or drafted document was issued: a waybill becomes sent, an invoice activated. Without a "
        "number the known one stays. Master only.");

Result<> b2b_mark_closed(Call& call, const std::string& id, const std::string& actor) {
  return on_ledger(call,
                   [&](engine::Engine& engine) { return engine::close_b2b_waybill(engine, id, actor); });
}
COMMAND(b2b_mark_closed, "id, actor", "Closes a sent waybill: the goods arrived. Master only.");

Result<> b2b_mark_failed(Call& call, const std::string& id, const std::string& error,
                         const std::string& classification) {
  return on_ledger(call, [&](engine::Engine& engine) {
    return engine::fail_b2b_document(engine, id, error, classification);
  });
}
COMMAND(
    b2b_mark_failed, "id, error, classification",
    "One failed attempt, `retryable` or `rejected`. Changes only a queued or drafted document. Master only.");

Result<> b2b_mark_reconciled(Call& call, const std::string& id, const std::string& status,
                             const std::optional<std::string>& rsge_number) {
  return on_ledger(call, [&](engine::Engine& engine) {
    return engine::reconcile_b2b_document(engine, id, status, rsge_number);
  });
}
COMMAND(b2b_mark_reconciled, "id, status, rsgeNumber",
        "What the revenue service reports of an issued document: `confirmed`, `refused` or `cancelled`. "
        "Master only.");

Result<> b2b_cancel(Call& call, const std::string& id, const std::string& actor) {
  return on_ledger(call,
                   [&](engine::Engine& engine) { return engine::cancel_b2b_document(engine, id, actor); });
}
COMMAND(b2b_cancel, "id, actor", "Withdraws a queued, drafted or errored document. Master only.");

Result<> b2b_mark_cancel_requested(Call& call, const std::string& id, const std::string& actor) {
  return on_ledger(call,
                   [&](engine::Engine& engine) { return engine::request_b2b_cancel(engine, id, actor); });
}
COMMAND(b2b_mark_cancel_requested, "id, actor",
        "An issued document whose cancellation was asked of the revenue service. Master only.");

Result<B2bDocumentRow> b2b_retry(Call& call, const std::string& id, const std::string& actor) {
  return on_ledger(call,
                   [&](engine::Engine& engine) { return engine::retry_b2b_document(engine, id, actor); });
}
COMMAND(b2b_retry, "id, actor",
        "Puts a document in error back into the queue, or among the drafts when the service holds one, with "
        "attempts at 0. Refused while the order has another live document of that kind, unless it is a "
        "correction. Master only.");

}  // namespace
}  // namespace tessaron::app
