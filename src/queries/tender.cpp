/*
 * Reads an order's payments; the id settles the sequence of equal times.
 */
#include "queries/tender.h"

namespace tessaron::queries {

Result<std::vector<TenderView>> order_tenders(db::Connection& db, std::string_view order_id) {
  return db.select<TenderView>("FROM tenders WHERE order_id = ?1 ORDER BY created_at, id", order_id);
}

}  // namespace tessaron::queries
