#include "engine/register/takings.h"

#include "projection/order_totals.h"

namespace tessaron::engine {

Result<projection::RegisterSession> require_open_register(db::Connection& db) {
  const auto session = TRY(projection::query_open_register_session(db));
  if (!session) return invariant("no open register session");
  return *session;
}

Result<TakenTender> require_tender(db::Connection& db, std::string_view tender_id) {
  static const auto sql = fmt::format(R"(
      SELECT order_id, business_date, method, method_id, tip_minor, fiscal_receipt_ref,
             {} - (SELECT COALESCE(SUM(amount_minor), 0) FROM refunds WHERE original_tender_id = ?1)
               AS refundable_minor
      FROM tenders WHERE id = ?1)",
                                      projection::paid_sql("t.id = ?1"));
  const auto tender = TRY(db.maybe<TakenTender>(sql, tender_id));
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
