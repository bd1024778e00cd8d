#include "projection/event_log.h"

namespace tessaron::projection {

Result<std::vector<Event>> events_of_command(db::Connection& db, std::string_view command_id) {
  // Every command asks, and nearly every one has not run: the index answers that alone, where the events'
  // order would have set up a sort of nothing.
  if (!TRY(db.exists("SELECT 1 FROM order_events WHERE command_id = ?1", command_id))) return {};
  return db.select<Event>("FROM order_events WHERE command_id = ?1 ORDER BY epoch, seq", command_id);
}

Result<std::vector<Event>> log_events_after(db::Connection& db, i64 epoch, i64 after_seq, i64 limit) {
  return db.select<Event>("FROM order_events WHERE epoch = ?1 AND seq > ?2 ORDER BY seq LIMIT ?3", epoch,
                          after_seq, limit);
}

Result<> each_logged_event(db::Connection& db, FunctionRef<Result<>(const Event&)> visit) {
  return db.select_each<Event>("FROM order_events ORDER BY epoch, seq", {}, visit);
}

Result<std::vector<OrderEventView>> order_event_history(db::Connection& db, std::string_view order_id) {
  return db.select<OrderEventView>("FROM order_events WHERE order_id = ?1 ORDER BY epoch, seq", order_id);
}

}  // namespace tessaron::projection
