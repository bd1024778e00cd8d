#pragma once

#include "json/record.h"

/// The master's ledger of tax documents raised with the revenue service: invoices and waybills, each frozen
/// when it is queued, and what happened to each. Like the e-mail outbox it is bookkeeping outside the log: no
/// event tells of it and no replica holds it.
namespace tessaron {

struct B2bDocumentRow {
  RECORD(
      B2bDocumentRow,
      "One tax invoice or waybill that the venue raised with the revenue service, or is about to. `status` "
      "is text, not a closed set: its ten words are what the screens switch on.");
  FIELD(std::string, id);
  FIELD(std::string, idempotency_key,
        "The document's intent, unique in the ledger: the kind, the order (or, standing alone, a fresh id) "
        "and how many documents of that kind the order had before, joined by \":\". Sent to the revenue "
        "service as the transaction id of every write about the document, so a lost answer followed by a "
        "retry cannot issue it twice.");
  FIELD(std::string, kind, "\"invoice\" or \"waybill\".");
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
  FIELD(i64, gross_total);
  FIELD(std::string, status,
        "\"queued\", \"drafted\" (the service holds a draft under `rsgeId`), \"activated\" (an invoice "
        "issued), \"sent\" (a waybill issued), \"closed\" (the goods arrived), \"confirmed\" or \"refused\" "
        "(by the buyer), \"cancel_requested\", \"cancelled\" (withdrawn before issue, or cancelled at the "
        "service) or \"error\" (the drain gave up; a person retries or withdraws it).");
  FIELD(i64, attempts);
  FIELD(std::optional<std::string>, next_attempt_at);
  FIELD(std::optional<std::string>, last_error);
  FIELD(std::optional<std::string>, rsge_id);
  FIELD(std::optional<std::string>, rsge_number);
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
  FIELD(i64, id, "Rises with every entry: the order in which things happened.");
  FIELD(std::string, document_id);
  FIELD(std::string, at);
  FIELD(std::optional<std::string>, actor,
        "The staff id; null for the drain, which acts without an operator.");
  FIELD(
      std::string, act,
      "\"requested\", \"buyer_set\", \"drafted\", \"issued\", \"failed\", \"closed\", \"reconciled\", "
      "\"withdrawn\", \"cancel_requested\", \"retried\" or \"recorded\" (the last known state of a document "
      "from before histories were kept).");
  FIELD(std::string, status);
  FIELD(std::optional<std::string>, detail,
        "The text of a JSON object or null. Its keys: `number`, `externalId`, `error`, `attempt`, `final`, "
        "`corrects`, `buyerName`, `previousError`.");
};

struct B2bEnqueueRequest {
  RECORD(B2bEnqueueRequest,
         "A document that a sheet hands over to be queued, its draft frozen from then on.");
  FIELD(std::string, kind);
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

struct B2bDocumentFilter {
  RECORD(B2bDocumentFilter, "The ledger's filter: every field that is present must hold; none is the whole.");
  FIELD(std::optional<std::string>, status);
  FIELD(std::optional<std::string>, kind);
  FIELD(std::optional<std::string>, order_id);
  FIELD(std::optional<std::string>, from_date, "Inclusive business-date bounds, YYYY-MM-DD, with `toDate`.");
  FIELD(std::optional<std::string>, to_date);
};

}  // namespace tessaron
