#include "engine/admin/b2b_outbox.h"
#include "app/command.h"
#include "app/device_profile.h"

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

/// The type that a command reads for a parameter of an act: text that the act views is read as a string.
template <class T>
using Argument = std::conditional_t<std::is_same_v<T, std::string_view>, const std::string&, T>;

template <auto act, class = decltype(act)>
struct LedgerAct;

template <auto act, class R, class... Args>
struct LedgerAct<act, R (*)(engine::Engine&, Args...)> {
  static R run(Call& call, Argument<Args>... arguments) {
    return on_ledger(call, [&](engine::Engine& engine) { return act(engine, arguments...); });
  }
};

/// A command that hands its arguments, as they are, to an act of the ledger.
#define LEDGER_COMMAND(name, act, keys, doc)     \
  constexpr auto& name = LedgerAct<&(act)>::run; \
  COMMAND(name, keys, doc)

Result<B2bDocumentRow> b2b_enqueue(Call& call, const B2bEnqueueRequest& request) {
  // A training copy reaches nothing outside, and its sales are no sales: the drain would issue real,
  // binding documents for them.
  if (is_in_training(call.data_directory()))
    return failed("tax documents are not raised in training — nothing was queued");
  return on_ledger(call,
                   [&](engine::Engine& engine) { return engine::enqueue_b2b_document(engine, request); });
}
COMMAND(b2b_enqueue, "request",
        "Queues one tax document with its draft frozen, or answers the order's live document of that kind. "
        "Master only, and refused in training.");

LEDGER_COMMAND(b2b_document_get, engine::b2b_document_by_id, "id",
               "One document of the ledger. Master only.");

LEDGER_COMMAND(b2b_documents_list, engine::list_b2b_documents, "filter, limit, offset",
               "One page of the ledger, newest request first. Master only.");

LEDGER_COMMAND(b2b_documents_for_order, engine::b2b_documents_of_order, "orderId",
               "The documents of one order, oldest request first. Master only.");

LEDGER_COMMAND(b2b_history_for_order, engine::b2b_history_rows, "orderId",
               "What happened to the documents of one order, in the order it happened. Master only.");

LEDGER_COMMAND(b2b_documents_for_customer, engine::b2b_documents_of_customer, "customerId, limit",
               "A customer's documents, newest request first, at most `limit`. Master only.");

LEDGER_COMMAND(
    b2b_next_batch, engine::claim_b2b_batch, "limit",
    "Claims up to `limit` due queued or drafted documents, oldest request first: their attempts are raised "
    "and their next try scheduled before they are answered. Master only.");

LEDGER_COMMAND(
    b2b_reconcile_candidates, engine::list_b2b_reconcile_candidates, "withinDays, limit",
    "Activated, sent and cancel_requested documents issued within that many days, earliest issue first, "
    "to ask the revenue service about. Master only.");

LEDGER_COMMAND(b2b_set_buyer, engine::set_b2b_buyer, "id, tin, name",
               "Records the buyer that the revenue service confirmed. Master only.");

LEDGER_COMMAND(
    b2b_mark_drafted, engine::draft_b2b_document, "id, rsgeId",
    "The revenue service holds a draft of a queued document under that id; attempts start again at 0. "
    "Fails, changing nothing, when the document is no longer queued: then it must not be issued. "
    "Master only.");

LEDGER_COMMAND(
    b2b_mark_issued, engine::issue_b2b_document, "id, rsgeNumber",
    "A queued or drafted document was issued: a waybill becomes sent, an invoice activated. Without a "
    "number the known one stays. Master only.");

LEDGER_COMMAND(b2b_mark_closed, engine::close_b2b_waybill, "id, actor",
               "Closes a sent waybill: the goods arrived. Master only.");

LEDGER_COMMAND(
    b2b_mark_failed, engine::fail_b2b_document, "id, error, classification",
    "One failed attempt, `retryable` or `rejected`. Changes only a queued or drafted document. Master only.");

LEDGER_COMMAND(
    b2b_mark_reconciled, engine::reconcile_b2b_document, "id, status, rsgeNumber",
    "What the revenue service reports of an issued document: `confirmed`, `refused` or `cancelled`. "
    "Master only.");

LEDGER_COMMAND(b2b_cancel, engine::cancel_b2b_document, "id, actor",
               "Withdraws a queued, drafted or errored document. Master only.");

LEDGER_COMMAND(b2b_mark_cancel_requested, engine::request_b2b_cancel, "id, actor",
               "An issued document whose cancellation was asked of the revenue service. Master only.");

LEDGER_COMMAND(
    b2b_retry, engine::retry_b2b_document, "id, actor",
    "Puts a document in error back into the queue, or among the drafts when the service holds one, with "
    "attempts at 0. Refused while the order has another live document of that kind, unless it is a "
    "correction. Master only.");

}  // namespace
}  // namespace tessaron::app
