#pragma once

#include "db/conditions.h"
#include "db/connection.h"
#include "db/table.h"
#include "model/b2b_document.h"
#include "model/daily_close.h"
#include "model/email_outbox.h"

/// The master's own ledgers outside the log, each with the records that its rows are written from.
namespace tessaron::engine::ledger {

/// A queued close as a new revision writes it; the attempts of the last stay counted.
struct QueuedClose {
  RECORD(QueuedClose);
  FIELD(std::string, business_date);
  FIELD(i64, revision);
  FIELD(std::string, payload);
  FIELD(CloseStatus, status);
  FIELD(std::optional<std::string>, last_error);
  FIELD(std::optional<std::string>, warnings);
  FIELD(std::optional<std::string>, pushed_at);
};

/// What an e-mail's row keeps beside what the screens read: the PDF, frozen when the message was queued.
struct FrozenAttachment {
  RECORD(FrozenAttachment);
  FIELD(std::optional<Bytes>, attachment);
};

inline constexpr db::Table<QueuedClose> close_queue{"close_queue"};
inline constexpr db::Table<EmailOutboxRow, FrozenAttachment> email_outbox{"email_outbox"};
inline constexpr db::Table<B2bDocumentRow> b2b_documents{"b2b_documents"};
/// Each entry's id is the database's, which rises with every entry.
inline constexpr db::Table<B2bHistoryEntry> b2b_document_history{"b2b_document_history"};

/// One page of the rows of an outbox that meet `where`, the newest request first.
template <class Row, class Beside>
Result<std::vector<Row>> newest_requests(db::Connection& db, const db::Table<Row, Beside>& outbox,
                                         db::Conditions where, i64 limit, i64 offset) {
  const auto limit_at = where.bind(limit);
  const auto offset_at = where.bind(offset);
  return db.select<Row>(
      fmt::format("FROM {} WHERE {} ORDER BY requested_at DESC, id DESC LIMIT ?{} OFFSET ?{}", outbox.name,
                  where.sql(), limit_at, offset_at),
      where.values);
}

}  // namespace tessaron::engine::ledger
