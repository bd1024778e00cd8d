#pragma once

#include "db/connection.h"
#include "model/envelope.h"

/// What the projectors of several features ask of the read tables.
namespace tessaron::projection {

/// The order's business date, or the event's own when the order has no row.
Result<std::string> order_business_date(db::Connection& db, std::string_view order_id, const Event& event);

/// The id of the session that money taken now goes into.
Result<std::optional<std::string>> newest_open_register_session(db::Connection& db);

}  // namespace tessaron::projection
