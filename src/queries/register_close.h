#pragma once

#include "db/connection.h"
#include "model/register_view.h"

/// What closing a drawer has to answer for: the orders left open, and the dates whose close it changes.
namespace tessaron::queries {

/// Over all business dates.
Result<OpenOrdersSummary> count_open_orders(db::Connection& db);

/// The same orders one by one, oldest first.
Result<std::vector<OpenOrderRow>> query_open_orders_at_close(db::Connection& db);

/// The later business dates that have orders, ascending.
Result<std::vector<std::string>> query_trading_dates_after(db::Connection& db, std::string_view date);

/// The business dates before a session's own with an order that was paid into it or written off since it
/// opened, ascending.
Result<std::vector<std::string>> query_dates_settled_late(db::Connection& db, std::string_view session_id);

}  // namespace tessaron::queries
