/*
 * Holds the SQL for work that waits to leave this database, along with a small key and value
 * store. `migrate` gets it through `fresh_schema`, which runs it in an empty in-memory database
 * and compares the result with the real file, so the text is never run as a whole against stored
 * data. The four queues follow one pattern: a row is inserted with its payload, its status
 * defaults to the waiting state, and later updates of the status record how it went. The include
 * is needed for linkage too, because a namespace-level `const` is private to its source file
 * unless declared `extern` first.
 */
#include "db/schema/tables.h"

namespace tessaron::db::schema {

// A UNIQUE `idempotency_key` makes a second insert of the same request fail instead of queueing it
// twice. `close_queue` has one row per business date, so closing a day again has to update that
// row. AUTOINCREMENT never reuses a number, even after deletes, which keeps `seq` and the
// history's `id` usable as an order. SQLite uses a partial index only if the query's own WHERE
// implies the index's, so a drain that claims another status needs `ix_b2b_documents_due` changed
// with it. The recipient index likewise serves only queries on `lower(recipient)`. No foreign keys
// are declared, so a dangling `order_id` is not refused.
const std::string_view bookkeeping_tables = R"sql(
CREATE TABLE sync_state (
  key   TEXT PRIMARY KEY,
  value TEXT NOT NULL
);

-- What a terminal took while the master was out of reach, replayed in seq order.
CREATE TABLE offline_commands (
  seq            INTEGER PRIMARY KEY AUTOINCREMENT,
  local_order_id TEXT NOT NULL,
  command        TEXT NOT NULL,
  status         TEXT NOT NULL DEFAULT 'pending', -- pending, replayed, rejected
  error          TEXT,
  created_at     TEXT NOT NULL,
  master_order_id TEXT -- of a replayed "order.open": the id that the master gave the order
);
CREATE INDEX ix_offline_commands_order ON offline_commands (local_order_id);
CREATE INDEX ix_offline_commands_status ON offline_commands (status);

-- Daily closes on their way to the back office.
CREATE TABLE close_queue (
  business_date TEXT PRIMARY KEY,
  revision      INTEGER NOT NULL DEFAULT 1,
  payload       TEXT NOT NULL,
  status        TEXT NOT NULL DEFAULT 'pending', -- pending, pushed, rejected
  attempts      INTEGER NOT NULL DEFAULT 0,
  last_error    TEXT,
  warnings      TEXT,
  pushed_at     TEXT
);

CREATE TABLE email_outbox (
  id                  TEXT PRIMARY KEY,
  idempotency_key     TEXT NOT NULL UNIQUE,
  kind                TEXT NOT NULL,
  subject_id          TEXT,
  order_id            TEXT,
  customer_id         TEXT,
  recipient           TEXT NOT NULL,
  language            TEXT NOT NULL,
  message             TEXT NOT NULL,
  attachment          BLOB, -- frozen when queued
  status              TEXT NOT NULL DEFAULT 'pending',
  attempts            INTEGER NOT NULL DEFAULT 0,
  next_attempt_at     TEXT, -- NULL: now
  last_error          TEXT,
  provider            TEXT,
  provider_message_id TEXT,
  requested_by        TEXT NOT NULL,
  requested_at        TEXT NOT NULL,
  sent_at             TEXT,
  unconfirmed         INTEGER NOT NULL DEFAULT 0 -- went out whole, its end never answered
);
CREATE INDEX ix_email_outbox_pending ON email_outbox (status, next_attempt_at);
CREATE INDEX ix_email_outbox_order ON email_outbox (order_id);
-- The claim walks the pending rows in request order, and the ledger pages newest first: whole, or by status,
-- kind or recipient.
CREATE INDEX ix_email_outbox_due ON email_outbox (status, requested_at, id);
CREATE INDEX ix_email_outbox_requested ON email_outbox (requested_at, id);
CREATE INDEX ix_email_outbox_kind ON email_outbox (kind, requested_at, id);
CREATE INDEX ix_email_outbox_recipient ON email_outbox (lower(recipient), requested_at, id);

-- Tax invoices and waybills on their way to the revenue service.
CREATE TABLE b2b_documents (
  id               TEXT PRIMARY KEY,
  idempotency_key  TEXT NOT NULL UNIQUE,
  kind             TEXT NOT NULL,
  order_id         TEXT,
  customer_id      TEXT,
  buyer_tin        TEXT,
  buyer_name       TEXT,
  buyer_verified   INTEGER NOT NULL DEFAULT 0,
  business_date    TEXT NOT NULL,
  draft            TEXT NOT NULL, -- JSON, frozen when queued
  gross_total      INTEGER NOT NULL,
  status           TEXT NOT NULL DEFAULT 'queued',
  attempts         INTEGER NOT NULL DEFAULT 0,
  next_attempt_at  TEXT,
  last_error       TEXT,
  rsge_id          TEXT,
  rsge_number      TEXT,
  prev_document_id TEXT,          -- the document this one corrects
  requested_by     TEXT NOT NULL,
  requested_at     TEXT NOT NULL,
  issued_at        TEXT,
  updated_at       TEXT NOT NULL
);
CREATE INDEX ix_b2b_documents_pending ON b2b_documents (status, next_attempt_at);
CREATE INDEX ix_b2b_documents_order ON b2b_documents (order_id);
-- The ledger's pages, whole or by status or kind, and a customer's documents, newest first without a sort.
CREATE INDEX ix_b2b_documents_requested ON b2b_documents (requested_at, id);
CREATE INDEX ix_b2b_documents_status_requested ON b2b_documents (status, requested_at, id);
CREATE INDEX ix_b2b_documents_kind_requested ON b2b_documents (kind, requested_at, id);
CREATE INDEX ix_b2b_documents_customer ON b2b_documents (customer_id, requested_at, id);
-- What the drain claims, oldest request first.
CREATE INDEX ix_b2b_documents_due ON b2b_documents (requested_at, id) WHERE status IN ('queued', 'drafted');
-- The drain's look at what was issued of late and may still change at the service.
CREATE INDEX ix_b2b_documents_reconcile ON b2b_documents (issued_at)
 WHERE status IN ('activated', 'sent', 'cancel_requested');

CREATE TABLE b2b_document_history (
  id          INTEGER PRIMARY KEY AUTOINCREMENT,
  document_id TEXT NOT NULL,
  at          TEXT NOT NULL,
  actor       TEXT,          -- NULL: the sender, which has no operator
  act         TEXT NOT NULL,
  status      TEXT NOT NULL, -- the document's, after the act
  detail      TEXT
);
CREATE INDEX ix_b2b_history_document ON b2b_document_history (document_id, id);
)sql";

}  // namespace tessaron::db::schema
