#pragma once

#include "db/connection.h"

/// How far a promoted device had followed the old master. What it got by snapshot is not in its log, so only
/// this tells the old master, when it rejoins, which of its sales arrived.
namespace tessaron::engine {

Result<> record_promotion_cursor(db::Connection& db, i64 epoch, i64 seq);

/// None unless this device was promoted out of that epoch.
Result<std::optional<i64>> promotion_cursor(db::Connection& db, i64 epoch);

}  // namespace tessaron::engine
