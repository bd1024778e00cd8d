#include "queries/tender.h"

namespace tessaron::queries {

Result<std::vector<TenderView>> order_tenders(db::Connection& db, std::string_view order_id) {
  return db.all<TenderView>(R"(
      SELECT id, check_id, method, method_id, platform, amount_minor, tip_minor, change_minor, rounding_minor,
             (SELECT COALESCE(SUM(amount_minor), 0) FROM refunds WHERE original_tender_id = t.id)
               AS refunded_minor,
             fiscal_receipt_ref, fiscal_path, created_at
      FROM tenders t WHERE order_id = ?1 ORDER BY created_at, id)",
                            order_id);
}

}  // namespace tessaron::queries
