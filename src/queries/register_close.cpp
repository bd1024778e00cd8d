/*
 * Answers what is still unsettled when a register closes, and which other business dates are
 * concerned. The summary of open orders is added up from the same rows that the detailed list
 * returns, so the two agree on what is open and what is owed.
 */
#include "queries/register_close.h"

#include "projection/order_totals.h"

namespace tessaron::queries {

Result<OpenOrdersSummary> count_open_orders(db::Connection& db) {
  const auto orders = TRY(query_open_orders_at_close(db));
  OpenOrdersSummary summary{.count = std::ssize(orders)};
  for (const auto& order : orders) summary.unsettled_minor += order.outstanding_minor;
  // The front row is the oldest because the query sorts by business date first. Without open
  // orders the date is left unset.
  if (!orders.empty()) summary.oldest_date = orders.front().business_date;
  return summary;
}

Result<std::vector<OpenOrderRow>> query_open_orders_at_close(db::Connection& db) {
  // What is outstanding is the order's total less what was paid: 4200 with 3000 paid leaves 1200.
  static const auto sql = fmt::format(R"(
      SELECT o.id, o.business_date, o.order_number, o.table_id, o.tab_name, o.opened_at,
             ({}) - ({}) AS outstanding_minor,
             COALESCE(o.served_by_staff_id, o.opened_by_staff_id) AS staff_id
      FROM orders o INDEXED BY idx_orders_open WHERE o.status = 'open'
      ORDER BY o.business_date, o.opened_at, o.id)",
                                      projection::order_total_sql(), projection::order_paid_sql());
  return db.all<OpenOrderRow>(sql);
}

Result<std::vector<std::string>> query_trading_dates_after(db::Connection& db, std::string_view date) {
  return db.all<std::string>(
      "SELECT DISTINCT business_date FROM orders WHERE business_date > ?1 ORDER BY business_date", date);
}

Result<std::vector<std::string>> query_dates_settled_late(db::Connection& db, std::string_view session_id) {
  // Tenders are matched by session id, write-offs by being created at or after the session's
  // opening. UNION drops duplicates, so a date found both ways appears once, and the final ORDER
  // BY sorts the combined result.
  return db.all<std::string>(R"(
      SELECT t.business_date FROM register_sessions rs
        JOIN tenders t ON t.session_id = rs.id AND t.business_date < rs.business_date
      WHERE rs.id = ?1
      UNION
      SELECT w.business_date FROM register_sessions rs
        JOIN write_offs w ON w.created_at >= rs.opened_at AND w.business_date < rs.business_date
      WHERE rs.id = ?1
      ORDER BY 1)",
                             session_id);
}

}  // namespace tessaron::queries
