/*
 * Answers the questions asked before money moves: whether a register is open, which tender is
 * meant, how it was paid and how much of it can still be refunded. These functions read or compare
 * and change nothing themselves.
 */
#include "engine/register/takings.h"

#include "projection/order_totals.h"

namespace tessaron::engine {

Result<projection::RegisterSession> require_open_register(db::Connection& db) {
  const auto session = TRY(projection::query_open_register_session(db));
  if (!session) return invariant("no open register session");
  return *session;
}

const char* refundable_sql() {
  // Correlates on the bare table name, so the query around it has to read from tenders without an
  // alias. COALESCE keeps a tender with no refunds from turning the whole figure into NULL.
  static const auto sql = fmt::format(
      "{} - (SELECT COALESCE(SUM(amount_minor), 0) FROM refunds WHERE original_tender_id = tenders.id)",
      projection::paid_sql("t.id = tenders.id"));
  return sql.c_str();
}

Result<TakenTender> require_tender(db::Connection& db, std::string_view tender_id) {
  const auto tender = TRY(db.select_first<TakenTender>("FROM tenders WHERE id = ?1", tender_id));
  if (!tender) return not_found("tender {} not found", tender_id);
  return *tender;
}

Result<TenderMethod> refund_method(const TakenTender& tender) {
  const auto method = json::from_wire_name<TenderMethod>(tender.method);
  if (!method) return invariant("tender has unknown method {}", tender.method);
  return *method;
}

Result<> require_refundable(i64 amount_minor, i64 refundable_minor) {
  if (amount_minor <= refundable_minor) return {};
  return invariant("refund {} exceeds refundable {}", amount_minor, refundable_minor);
}

Result<bool> order_has_tenders(db::Connection& db, std::string_view order_id) {
  return db.exists("SELECT 1 FROM tenders WHERE order_id = ?1", order_id);
}

}  // namespace tessaron::engine
