/*
 * Describes a queue of tax documents and its history. A sheet's request becomes a row with a
 * frozen draft, and a drain then carries that row to the revenue service, which assigns its own id
 * and number. The row holds the present state, while history entries pair each act with the status
 * it led to. Both kinds of document share one row type and one status list, so code that handles a
 * status has to consider the kind as well.
 */
#pragma once

#include "json/record.h"

/// The master's ledger of tax documents raised with the revenue service: invoices and waybills, each frozen
/// when it is queued, and what happened to each. Like the e-mail outbox it is bookkeeping outside the log: no
/// event tells of it and no replica holds it.
namespace tessaron {

enum class B2bKind { Invoice, Waybill };
// Names pair with enumerators by position, so a new kind needs its name at the same place in this
// list.
WIRE_NAMES(B2bKind, "invoice", "waybill");
TYPE_DOC(B2bKind, "A tax invoice, or a waybill that goes with the goods.");

// The two kinds take different paths through this list: an issued invoice is `Activated` and the
// buyer may then confirm or refuse it, while an issued waybill is `Sent` and becomes `Closed` when
// the goods arrive. `Error` is not left by itself: a person has to act.
enum class B2bStatus {
  Queued,
  Drafted,
  Activated,
  Sent,
  Closed,
  Confirmed,
  Refused,
  CancelRequested,
  Cancelled,
  Error
};
// The order must match the enumerators above: `CancelRequested` is the eighth there and
// "cancel_requested" the eighth here. A name put in out of place would shift the ones after it.
WIRE_NAMES(B2bStatus, "queued", "drafted", "activated", "sent", "closed", "confirmed", "refused",
           "cancel_requested", "cancelled", "error");
TYPE_DOC(B2bStatus, "Where a tax document stands with the revenue service.");
WIRE_DOCS(B2bStatus, {"drafted", "The service holds a draft under `rsgeId`."},
          {"activated", "An invoice issued."}, {"sent", "A waybill issued."},
          {"closed", "The goods arrived."}, {"confirmed", "Confirmed by the buyer."},
          {"refused", "Refused by the buyer."},
          {"cancelled", "Withdrawn before issue, or cancelled at the service."},
          {"error", "The drain gave up; a person retries or withdraws it."});

// Acts are not statuses. `Issued`, for one, covers both outcomes of issuing, so the status stored
// beside it tells `Activated` from `Sent`; `Retried` and `BuyerSet` have no status of their own
// name.
enum class B2bAct {
  Requested,
  BuyerSet,
  Drafted,
  Issued,
  Failed,
  Closed,
  Reconciled,
  Withdrawn,
  CancelRequested,
  Retried,
  Recorded
};
WIRE_NAMES(B2bAct, "requested", "buyer_set", "drafted", "issued", "failed", "closed", "reconciled",
           "withdrawn", "cancel_requested", "retried", "recorded");
TYPE_DOC(B2bAct, "What the ledger did to a tax document.");
WIRE_DOCS(B2bAct, {"recorded", "The last known state of a document from before histories were kept."});

struct B2bDocumentRow {
  RECORD(B2bDocumentRow,
         "One tax invoice or waybill that the venue raised with the revenue service, or is about to.");
  FIELD(std::string, id);
  // For order `o1`, the first invoice's key ends in ":o1:0" and the next invoice's in ":o1:1", so
  // a correction gets a key of its own while a retry of the same row repeats the old one. Changing
  // the key of a row already sent would lose that protection.
  FIELD(std::string, idempotency_key,
        "The document's intent, unique in the ledger: the kind, the order (or, standing alone, a fresh id) "
        "and how many documents of that kind the order had before, joined by \":\". Sent to the revenue "
        "service as the transaction id of every write about the document, so a lost answer followed by a "
        "retry cannot issue it twice.");
  FIELD(B2bKind, kind);
  // Null for a document that stands alone, whose key is then built on a fresh id.
  FIELD(std::optional<std::string>, order_id);
  FIELD(std::optional<std::string>, customer_id);
  FIELD(std::optional<std::string>, buyer_tin);
  FIELD(std::optional<std::string>, buyer_name);
  FIELD(bool, buyer_verified,
        "Whether the revenue service confirmed the buyer's taxpayer number before the document was queued. "
        "False is the offline sheet: the drain looks the number up before it saves the draft.");
  FIELD(std::string, business_date);
  FIELD(std::string, draft,
        "The typed document as the text of a JSON object, amounts in integer tetri, frozen when it was "
        "queued: what is sent is what the operator confirmed, never a fresh reading of the order.");
  // Kept beside `draft`, which is plain text to this record, so that the total can be read without
  // parsing the JSON.
  FIELD(i64, gross_total);
  FIELD(B2bStatus, status);
  FIELD(i64, attempts);
  FIELD(std::optional<std::string>, next_attempt_at);
  FIELD(std::optional<std::string>, last_error);
  // The service's id for the document, `rsgeId` in JSON; a document that is only queued has no
  // draft there to name yet.
  FIELD(std::optional<std::string>, rsge_id);
  FIELD(std::optional<std::string>, rsge_number);
  // Links run backwards only: a correction names the document it replaces, but the replaced row
  // has no field for its successor. To find that, search for the row whose `prev_document_id` is
  // this row's `id`.
  FIELD(std::optional<std::string>, prev_document_id);
  FIELD(std::string, requested_by);
  FIELD(std::string, requested_at);
  FIELD(std::optional<std::string>, issued_at);
  FIELD(std::string, updated_at);
};

struct B2bHistoryEntry {
  RECORD(B2bHistoryEntry,
         "One thing that happened to a document, in words that belong to no country: `act` is the ledger's "
         "verb, `status` its word for where the act left the document, `detail` a JSON object under neutral "
         "keys. The screens supply the words shown.");
  // Sort by this rather than by `at`, since two entries can carry the same time.
  FIELD(i64, id, computed("id"), "Rises with every entry: the order in which things happened.");
  FIELD(std::string, document_id);
  FIELD(std::string, at);
  FIELD(std::optional<std::string>, actor,
        "The staff id; null for the drain, which acts without an operator.");
  FIELD(B2bAct, act);
  FIELD(B2bStatus, status);
  FIELD(std::optional<std::string>, detail,
        "The text of a JSON object or null. Its keys: `number`, `externalId`, `error`, `attempt`, `final`, "
        "`corrects`, `buyerName`, `previousError`.");
};

// Carries no id, key, status or attempt count: those are the ledger's own to set on the row.
struct B2bEnqueueRequest {
  RECORD(B2bEnqueueRequest,
         "A document that a sheet hands over to be queued, its draft frozen from then on.");
  // Text: a kind that this build does not know is the ledger's refusal, in its words, not an argument error.
  FIELD(std::string, kind, "A `B2bKind`.");
  FIELD(std::optional<std::string>, order_id);
  FIELD(std::optional<std::string>, customer_id);
  FIELD(std::optional<std::string>, buyer_tin);
  FIELD(std::optional<std::string>, buyer_name);
  FIELD(bool, buyer_verified);
  FIELD(std::string, business_date);
  FIELD(std::string, draft);
  FIELD(i64, gross_total);
  FIELD(std::optional<std::string>, prev_document_id,
        "Set on a correction: the document this one replaces. Such a request always queues a new document, "
        "even while the one it corrects is live.");
  FIELD(std::string, requested_by);
};

// The fields narrow each other. With both dates at 2025-03-01 the filter takes that single day;
// with only `from_date` it has no upper end.
struct B2bDocumentFilter {
  RECORD(B2bDocumentFilter, "The ledger's filter: every field that is present must hold; none is the whole.");
  FIELD(std::optional<B2bStatus>, status);
  FIELD(std::optional<B2bKind>, kind);
  FIELD(std::optional<std::string>, order_id);
  FIELD(std::optional<std::string>, from_date, "Inclusive business-date bounds, YYYY-MM-DD, with `toDate`.");
  FIELD(std::optional<std::string>, to_date);
};

}  // namespace tessaron
