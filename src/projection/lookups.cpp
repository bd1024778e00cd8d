/*
 * Answers two questions that several projectors share from the read tables: a failed query is
 * passed on as an error, while a missing row is an ordinary answer.
 */
#include "projection/lookups.h"

#include "projection/drawer.h"

namespace tessaron::projection {

Result<std::string> order_business_date(db::Connection& db, std::string_view order_id, const Event& event) {
  const auto date = TRY(db.maybe<std::string>("SELECT business_date FROM orders WHERE id = ?1", order_id));
  return date.value_or(event.business_date);
}

Result<std::optional<std::string>> newest_open_register_session(db::Connection& db) {
  const auto session = TRY(query_open_register_session(db));
  if (!session) return std::nullopt;
  return session->id;
}

}  // namespace tessaron::projection
