#pragma once

#include "db/table.h"

/// The row of an event in the log. `db/schema/event_log.cpp` has the table.
namespace tessaron::projection::stored {

struct LoggedEvent {
  RECORD(LoggedEvent);
  FIELD(i64, epoch);
  FIELD(i64, seq);
  FIELD(std::string, event_id);
  FIELD(std::string, command_id);
  FIELD(std::string, business_date);
  FIELD(std::string, type);
  FIELD(i32, v);
  FIELD(std::optional<std::string>, order_id);
  FIELD(std::string, actor_staff_id);
  FIELD(std::string, device_id);
  FIELD(std::string, payload);  // As JSON.
  FIELD(std::string, created_at);
};

inline constexpr db::Table<LoggedEvent> order_events{"order_events"};

}  // namespace tessaron::projection::stored
