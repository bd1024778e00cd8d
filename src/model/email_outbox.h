/*
 * Follows an outbound message through three shapes: a request asks for it to be queued, a row
 * reports how it stands, and a job pairs that same row with the document for the drain. The row
 * holds just a flag for the document, so reading many rows stays cheap. The filter narrows a
 * listing by status, kind and recipient.
 */
#pragma once

#include "json/record.h"

/// The master's ledger of outbound e-mail, as it crosses to the front end. The PDF of a message is frozen
/// when it is queued and crosses only twice, as base64: into the outbox with the request, and out to the
/// drain with the job. No listing carries it.
namespace tessaron {

// The wire names below stand in the order of these enumerators, so a new kind goes to the same
// place in both lists; put into one alone, it would shift the names after it.
enum class EmailKind { Receipt, Bill, Check, ReportClose, PurchaseOrder };
WIRE_NAMES(EmailKind, "receipt", "bill", "check", "report_close", "purchase_order");
TYPE_DOC(EmailKind, "The document that a message carries.");

// `Failed` covers two endings that need different handling, retries that ran out and a message
// that may have arrived; `unconfirmed` on the row tells them apart.
enum class EmailStatus { Pending, Sent, Failed, Rejected, Cancelled };
WIRE_NAMES(EmailStatus, "pending", "sent", "failed", "rejected", "cancelled");
TYPE_DOC(EmailStatus, "Where an outbound message stands.");
WIRE_DOCS(EmailStatus, {"sent", "Accepted by the sending path, which is no proof of delivery."},
          {"failed",
           "Retried until the ladder was climbed, or sent whole and never confirmed (`unconfirmed`)."},
          {"rejected", "Refused by the sending path."});

// `kind` is text here but an enumerator on the row, so \"invoice\" still parses as a request and
// is turned down only when it matches none of the five wire names.
struct EmailEnqueueRequest {
  RECORD(EmailEnqueueRequest, "One message to queue, with its document frozen as it stands now.");
  // Text: a kind that this build does not know is the outbox's refusal, in its words, not an argument error.
  FIELD(std::string, kind, "An `EmailKind`.");
  // The three links are optional independently of each other: an order id does not imply a
  // customer id.
  FIELD(std::optional<std::string>, subject_id);
  FIELD(std::optional<std::string>, order_id);
  FIELD(std::optional<std::string>, customer_id);
  FIELD(std::string, recipient);
  FIELD(std::string, language);
  // The row has no field for it, so a listing cannot show directly which variant was asked for.
  FIELD(std::string, variant,
        "Which document about the subject this is (\"original-roll\", \"copy-page\", \"page\", \"test-…\"): "
        "the part of the message's intent that tells two documents about one order apart.");
  FIELD(std::string, message);
  FIELD(std::optional<std::string>, attachment_base64);
  FIELD(std::string, requested_by);
};

struct EmailOutboxRow {
  RECORD(
      EmailOutboxRow,
      "One queued or finished outbound message. The PDF is never on this row; only the drain's claim hands "
      "it out.");
  FIELD(std::string, id);
  // The request has no such field: the key is made on the queueing side, not supplied by the
  // caller.
  FIELD(std::string, idempotency_key);
  FIELD(EmailKind, kind);
  FIELD(std::optional<std::string>, subject_id);
  FIELD(std::optional<std::string>, order_id);
  FIELD(std::optional<std::string>, customer_id);
  FIELD(std::string, recipient);
  FIELD(std::string, language);
  FIELD(std::string, message,
        "The composed message as the text of a JSON object: from, to, replyTo, bcc, subject, text, html and "
        "the attachment's filename, mime and size.");
  // Worked out from the column on reading, so it cannot drift from the bytes: NULL gives false,
  // while an attachment that is present but empty gives true.
  FIELD(bool, has_attachment, computed("attachment IS NOT NULL"),
        "Whether the PDF is still held: false once retention dropped it, and a resend then goes without it.");
  FIELD(EmailStatus, status);
  FIELD(i64, attempts);
  FIELD(std::optional<std::string>, next_attempt_at);
  FIELD(std::optional<std::string>, last_error);
  FIELD(std::optional<std::string>, provider);
  FIELD(std::optional<std::string>, provider_message_id);
  FIELD(std::string, requested_by);
  FIELD(std::string, requested_at);
  FIELD(std::optional<std::string>, sent_at);
  // Read it together with `status`: on a `failed` row, true means that sending again may deliver
  // the message twice.
  FIELD(
      bool, unconfirmed, defaulted,
      "The whole message went out and its end was never answered, so it may have arrived: the row is "
      "`failed`, and the drain leaves it for the owner to send again or leave; `cancelled` once it was left. "
      "Older builds read the status alone.");
};

struct EmailOutboxJob {
  RECORD(EmailOutboxJob, "A claimed row handed to the drain with its frozen bytes.");
  FIELD(EmailOutboxRow, row);
  FIELD(std::optional<std::string>, attachment_base64,
        "The PDF in standard base64 with padding, as the sending services take it; null when none is held.");
};

// The fields combine with AND: `failed` with `bill` leaves the failed bills, and a filter with
// nothing set lets every row through.
struct EmailOutboxFilter {
  RECORD(EmailOutboxFilter, "The ledger's filter: every field that is present must hold.");
  FIELD(std::optional<EmailStatus>, status);
  FIELD(std::optional<EmailKind>, kind);
  FIELD(std::optional<std::string>, recipient);
};

}  // namespace tessaron
