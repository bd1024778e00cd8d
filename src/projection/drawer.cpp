#include "projection/drawer.h"

namespace tessaron::projection {
namespace {

/// The grand totals that the close before this session froze, plus all that came after it. Sessions are
/// stored in the order of the log, so their row ids say which came before even if the clock went back.
Result<std::optional<GrandTotals>> totals_carried_forward(db::Connection& db, std::string_view session_id) {
  return db.maybe<GrandTotals>(R"(
      SELECT previous.grand_payments_minor +
               (SELECT COALESCE(SUM(amount_minor - change_minor), 0) FROM tenders
                WHERE session_id = ?1 OR (session_id IS NULL AND created_at > previous.closed_at))
               AS payments_minor,
             previous.grand_refunds_minor +
               (SELECT COALESCE(SUM(amount_minor), 0) FROM refunds
                WHERE session_id = ?1 OR (session_id IS NULL AND created_at > previous.closed_at))
               AS refunds_minor
      FROM register_sessions previous
      WHERE previous.rowid = (SELECT MAX(rowid) FROM register_sessions
                              WHERE rowid < (SELECT rowid FROM register_sessions WHERE id = ?1))
        AND previous.grand_payments_minor IS NOT NULL AND previous.grand_refunds_minor IS NOT NULL)",
                               session_id);
}

}  // namespace

Result<std::optional<RegisterSession>> query_open_register_session(db::Connection& db) {
  return db.select_first<RegisterSession>(
      "FROM register_sessions WHERE closed_at IS NULL ORDER BY opened_at DESC, id DESC LIMIT 1");
}

Result<DrawerCash> drawer_cash(db::Connection& db, const RegisterSession& session) {
  static const auto sql = fmt::format(R"(
      SELECT ?3 AS float_minor, * FROM
        (SELECT COALESCE(SUM(amount_minor), 0) AS tendered_minor,
                COALESCE(SUM(change_minor), 0) AS change_minor,
                COALESCE(SUM(tip_minor), 0) AS tips_minor
         FROM tenders WHERE method = 'cash' AND {0}),
        (SELECT COALESCE(SUM(amount_minor), 0) AS refunds_minor
         FROM refunds WHERE method = 'cash' AND {0}),
        (SELECT COALESCE(SUM(amount_minor) FILTER (WHERE kind = 'pay_in'), 0) AS pay_ins_minor,
                COALESCE(SUM(amount_minor) FILTER (WHERE kind IN ('drop', 'payout')), 0) AS drops_minor
         FROM cash_movements WHERE session_id = ?1))",
                                      in_session_sql);
  return db.one<DrawerCash>(sql, session.id, session.business_date, session.opening_float_minor);
}

Result<GrandTotals> cash_totals(db::Connection& db, const RegisterSession& session) {
  if (const auto totals = TRY(totals_carried_forward(db, session.id))) return *totals;
  // Only a venue's first session, or one after a close that froze no totals, adds up everything.
  return db.one<GrandTotals>(R"(
      SELECT (SELECT COALESCE(SUM(amount_minor - change_minor), 0) FROM tenders) AS payments_minor,
             (SELECT COALESCE(SUM(amount_minor), 0) FROM refunds) AS refunds_minor)");
}

}  // namespace tessaron::projection
