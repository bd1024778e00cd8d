#include "projection/lookups.h"

namespace tessaron::projection {

Result<std::string> order_business_date(db::Connection& db, std::string_view order_id, const Event& event) {
  const auto date = TRY(db.maybe<std::string>("SELECT business_date FROM orders WHERE id = ?1", order_id));
  return date.value_or(event.business_date);
}

Result<std::optional<std::string>> newest_open_register_session(db::Connection& db) {
  return db.maybe<std::string>(
      "SELECT id FROM register_sessions WHERE closed_at IS NULL ORDER BY opened_at DESC, id DESC LIMIT 1");
}

}  // namespace tessaron::projection
