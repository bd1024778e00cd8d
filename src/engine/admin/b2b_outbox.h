#pragma once

#include "engine/core/engine.h"
#include "model/b2b_document.h"

/// The master's ledger of tax documents on their way to the revenue service. A sheet queues a document with
/// its draft frozen; the front end's drain claims the due ones, talks to the service and records each outcome
/// here. Every act writes its history entry in the same transaction as the change, and a refused act changes
/// nothing. Bookkeeping like the close queue: nothing here leaves an event or reaches a replica, and no row
/// is deleted.
namespace tessaron::engine {

/// Whether a status carries the intent that its order has a document of its kind: queued, drafted, activated,
/// sent, closed, confirmed or cancel_requested, exactly as written.
bool is_known_document_status(std::string_view status);

/// Why a draft cannot be queued against `gross_total`, or nothing when it can. Only its `lines` and their
/// integer `amount`s are looked at.
std::optional<std::string> validate_document_draft(std::string_view draft, i64 gross_total);

/// Queues one document, or answers unchanged the order's newest live document of the same kind. A correction
/// (`prevDocumentId`) and a document without an order are always new.
Result<B2bDocumentRow> enqueue_b2b_document(Engine& engine, const B2bEnqueueRequest& request);

/// Refuses NOT_FOUND "no b2b document {id}".
Result<B2bDocumentRow> b2b_document_by_id(Engine& engine, std::string_view id);

/// Newest request first.
Result<std::vector<B2bDocumentRow>> list_b2b_documents(Engine& engine, const B2bDocumentFilter& filter,
                                                       i64 limit, i64 offset);

/// Oldest request first.
Result<std::vector<B2bDocumentRow>> b2b_documents_of_order(Engine& engine, std::string_view order_id);

/// Newest request first, at most `limit`.
Result<std::vector<B2bDocumentRow>> b2b_documents_of_customer(Engine& engine, std::string_view customer_id,
                                                              i64 limit);

/// Takes up to `limit` due queued or drafted documents, oldest request first, and before answering raises
/// their attempts and moves their next try up the ladder. That time is the lease: no claim returns the row
/// before it, so a drain that stops half-way meets the row again later. All or nothing.
Result<std::vector<B2bDocumentRow>> claim_b2b_batch(Engine& engine, i64 limit);

/// Issued documents of the last `days` days that may still change at the service (activated, sent,
/// cancel_requested), earliest issue first.
Result<std::vector<B2bDocumentRow>> list_b2b_reconcile_candidates(Engine& engine, i64 days, i64 limit);

/// Records the buyer the service confirmed. Writes nothing when that buyer is already stored and verified.
Result<> set_b2b_buyer(Engine& engine, std::string_view id, std::string_view tin, std::string_view name);

/// The service holds a draft of a queued document under `rsge_id`; the ladder starts again.
Result<> draft_b2b_document(Engine& engine, std::string_view id, std::string_view rsge_id);

/// A queued or drafted document was issued: a waybill is then sent, an invoice activated. Without a number
/// the known one stays.
Result<> issue_b2b_document(Engine& engine, std::string_view id, const std::optional<std::string>& number);

/// A sent waybill's goods arrived.
Result<> close_b2b_waybill(Engine& engine, std::string_view id, std::string_view actor);

/// One failed attempt, "retryable" or "rejected". Only a queued or drafted document changes: a late failure
/// must neither undo an issue nor revive a withdrawn document. A rejection, or a retryable failure once the
/// ladder is climbed, ends it in "error".
Result<> fail_b2b_document(Engine& engine, std::string_view id, std::string_view error,
                           std::string_view classification);

/// What the service says became of an issued document: confirmed, refused or cancelled.
Result<> reconcile_b2b_document(Engine& engine, std::string_view id, std::string_view status,
                                const std::optional<std::string>& number);

/// Withdraws a document that was not issued: queued, drafted or in error.
Result<> cancel_b2b_document(Engine& engine, std::string_view id, std::string_view actor);

/// Marks an issued document as one whose cancellation was asked of the service.
Result<> request_b2b_cancel(Engine& engine, std::string_view id, std::string_view actor);

/// Puts a document in error back into the queue, or among the drafts when the service holds one. Refused
/// while another document of its order and kind is live, unless it is a correction: the order would get two.
Result<B2bDocumentRow> retry_b2b_document(Engine& engine, std::string_view id, std::string_view actor);

/// What happened to all the documents of an order, in the order it happened.
Result<std::vector<B2bHistoryEntry>> b2b_history_rows(Engine& engine, std::string_view order_id);

}  // namespace tessaron::engine
