/*
 * Builds the view of a register session in steps: a header row first, then cash and movements,
 * payments and refunds, and the counts of printed receipts, each step filling its own fields of
 * the same view. The open session is found by its id and then takes the same path as any other.
 * Closing decides where some figures come from: an open session has them computed from the current
 * records, a closed one takes those stored with it. The list of sessions is a plain select that
 * skips these steps.
 */
#include "queries/register.h"

#include <algorithm>

#include "projection/drawer.h"

namespace tessaron::queries {
namespace {

/// The refunds of a session, from `refunds`.
struct SessionRefunds {
  RECORD(SessionRefunds);
  FIELD(i64, refunds_count, computed("COUNT(*)"));
  // SUM over no rows is NULL, so COALESCE gives a session without refunds a zero.
  FIELD(i64, refunds_minor, computed("COALESCE(SUM(amount_minor), 0)"));
};

/// Where an event stands in the log.
struct LogPosition {
  RECORD(LogPosition);
  // The two order events only as a pair, `epoch` before `seq`.
  FIELD(i64, epoch);
  FIELD(i64, seq);
};

/// The receipts printed, from `order_events`.
struct ReceiptPrints {
  RECORD(ReceiptPrints);
  // A print of any other kind counts in neither field.
  FIELD(i64, receipts_original,
        computed("COUNT(*) FILTER (WHERE json_extract(payload, '$.kind') = 'original')"));
  FIELD(i64, receipts_copy, computed("COUNT(*) FILTER (WHERE json_extract(payload, '$.kind') = 'copy')"));
};

/// A session with the figures that are one number each.
Result<std::optional<RegisterView>> session_header(db::Connection& db, std::string_view session_id) {
  return db.select_first<RegisterView>("FROM register_sessions rs WHERE id = ?1", session_id);
}

Result<> add_cash(db::Connection& db, const projection::RegisterSession& session, RegisterView& view) {
  const auto cash = TRY(projection::drawer_cash(db, session));
  view.cash_tendered_minor = cash.tendered_minor;
  view.cash_change_minor = cash.change_minor;
  view.cash_tips_minor = cash.tips_minor;
  view.cash_refunds_minor = cash.refunds_minor;
  view.pay_ins_minor = cash.pay_ins_minor;
  view.drops_minor = cash.drops_minor;

  // Only a close signs for an expectation; an open session always shows the live figure.
  const auto signed_for = TRY(db.maybe<i64>(R"(
      SELECT expected_minor FROM register_sessions
      WHERE id = ?1 AND closed_at IS NOT NULL AND expected_minor IS NOT NULL)",
                                            session.id));
  // The computed figure also stands in for a closed session whose `expected_minor` is NULL.
  view.expected_minor = signed_for.value_or(cash.expected_minor());

  view.movements = TRY(db.select<CashMovementView>(
      "FROM cash_movements WHERE session_id = ?1 ORDER BY created_at, id", session.id));
  return {};
}

Result<> add_payments(db::Connection& db, const projection::RegisterSession& session, RegisterView& view) {
  // Change is taken off what was tendered: 2000 given with 350 back counts as 1650. The shared
  // session condition is formatted into both statements, so both bind the session id first and the
  // business date second.
  static const auto payments_sql = fmt::format(R"(
      SELECT method, COUNT(*) AS count, SUM(amount_minor - change_minor) AS amount_minor FROM tenders
      WHERE {} GROUP BY method ORDER BY method)",
                                               projection::in_session_sql);
  static const auto refunds = fmt::format("FROM refunds WHERE {}", projection::in_session_sql);

  view.payments = TRY(db.all<RegisterPaymentRow>(payments_sql, session.id, session.business_date));
  // An aggregate without GROUP BY yields exactly one row, even when nothing was refunded.
  const auto refunded = TRY(db.select_one<SessionRefunds>(refunds, session.id, session.business_date));
  view.refunds_count = refunded.refunds_count;
  view.refunds_minor = refunded.refunds_minor;
  return {};
}

/// A printed receipt names no session, so it counts by where it stands in the log.
Result<> add_receipt_counts(db::Connection& db, RegisterView& view) {
  // The types stand as literals, so that their partial indexes serve.
  const auto opened = TRY(db.select_first<LogPosition>(
      "FROM order_events WHERE type = 'register.opened' AND json_extract(payload, '$.sessionId') = ?1",
      view.opening.session_id));
  // Without an opening event there is no lower bound, so the counts stay as the header left them.
  if (!opened) return {};
  const auto closed = TRY(db.select_first<LogPosition>(
      "FROM order_events WHERE type = 'register.closed' AND json_extract(payload, '$.sessionId') = ?1",
      view.opening.session_id));
  // While the session has no closing event, the largest possible position serves as the end, so
  // every print since the opening counts.
  const auto end = closed.value_or(LogPosition{.epoch = INT64_MAX, .seq = INT64_MAX});

  // Row values compare `epoch` first and `seq` only on a tie. With an opening at (2, 40) and a
  // closing at (3, 5), prints at (2, 90) and (3, 4) count, while one at (3, 6) does not. INDEXED
  // BY makes the statement fail if that index is missing or cannot be used, instead of falling
  // back to a scan.
  const auto prints = TRY(db.select_one<ReceiptPrints>(R"(
      FROM order_events INDEXED BY idx_order_events_receipt_printed
     WHERE type = 'receipt.printed' AND (epoch, seq) > (?1, ?2) AND (epoch, seq) < (?3, ?4))",
                                                       opened->epoch, opened->seq, end.epoch, end.seq));
  view.receipts_original = prints.receipts_original;
  view.receipts_copy = prints.receipts_copy;
  return {};
}

}  // namespace

Result<std::optional<RegisterView>> open_register_view(db::Connection& db) {
  const auto session = TRY(projection::query_open_register_session(db));
  if (!session) return std::nullopt;
  return register_session_row(db, session->id);
}

Result<std::optional<RegisterView>> register_session_row(db::Connection& db, std::string_view session_id) {
  auto view = TRY(session_header(db, session_id));
  if (!view) return std::nullopt;

  // The cash and payment steps need the id, business date and float from the header, so the header
  // has to be read first.
  const projection::RegisterSession session{view->opening.session_id, view->opening.business_date,
                                            view->opening_float_minor};
  TRY(add_cash(db, session, *view));
  TRY(add_payments(db, session, *view));
  TRY(add_receipt_counts(db, *view));
  // For a closed session the grand totals stay as the header read them; computing them here would
  // overwrite those figures.
  if (!view->closed_at) {
    const auto totals = TRY(projection::cash_totals(db, session));
    view->grand_payments_minor = totals.payments_minor;
    view->grand_refunds_minor = totals.refunds_minor;
  }
  return view;
}

Result<std::vector<RegisterSessionRow>> register_book(db::Connection& db, i64 limit,
                                                      const std::optional<std::string>& business_date) {
  // SQLite takes a negative LIMIT as no limit at all, so raising it to 1 also keeps the list
  // bounded. An absent date binds NULL, which makes the first half of the condition true for every
  // session.
  return db.select<RegisterSessionRow>(R"(
      FROM register_sessions rs WHERE ?2 IS NULL OR business_date = ?2
      ORDER BY opened_at DESC, id DESC LIMIT ?1)",
                                       std::max<i64>(limit, 1), business_date);
}

}  // namespace tessaron::queries
