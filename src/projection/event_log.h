#pragma once

#include "db/connection.h"
#include "model/envelope.h"
#include "model/event_log.h"

/// Reading the event log. A stored payload that is not JSON reads as null rather than hiding its event.
namespace tessaron::projection {

/// What a command appended, in whichever epoch; empty when it has not run.
Result<std::vector<Event>> events_of_command(db::Connection& db, std::string_view command_id);

/// Up to `limit` events of one epoch that follow `after_seq`.
Result<std::vector<Event>> log_events_after(db::Connection& db, i64 epoch, i64 after_seq, i64 limit);

/// Visits the whole log in order, holding one event at a time. `visit` may write other tables.
Result<> each_logged_event(db::Connection& db, FunctionRef<Result<>(const Event&)> visit);

/// The events that built an order, oldest first.
Result<std::vector<OrderEventView>> order_event_history(db::Connection& db, std::string_view order_id);

}  // namespace tessaron::projection
