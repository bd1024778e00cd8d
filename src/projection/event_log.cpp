#include "projection/event_log.h"

namespace tessaron::projection {
namespace {

std::string select_events(std::string_view clauses) {
  return fmt::format(R"(
      SELECT epoch, seq, event_id, command_id, business_date, type, v, order_id, payload, created_at
        FROM order_events {})",
                     clauses);
}

}  // namespace

Result<std::vector<Event>> events_of_command(db::Connection& db, std::string_view command_id) {
  return db.all<Event>(select_events("WHERE command_id = ?1 ORDER BY epoch, seq"), command_id);
}

Result<std::vector<Event>> log_events_after(db::Connection& db, i64 epoch, i64 after_seq, i64 limit) {
  return db.all<Event>(select_events("WHERE epoch = ?1 AND seq > ?2 ORDER BY seq LIMIT ?3"), epoch, after_seq,
                       limit);
}

Result<> each_logged_event(db::Connection& db, FunctionRef<Result<>(const Event&)> visit) {
  return db.each_row(select_events("ORDER BY epoch, seq"), {},
                     [&](db::Row& row) -> Result<> { return visit(TRY(row.as<Event>())); });
}

Result<std::vector<OrderEventView>> order_event_history(db::Connection& db, std::string_view order_id) {
  return db.all<OrderEventView>(R"(
      SELECT seq, type AS event_type, actor_staff_id, created_at, payload
        FROM order_events WHERE order_id = ?1 ORDER BY epoch, seq)",
                                order_id);
}

}  // namespace tessaron::projection
