/*
 * Answers questions about register sessions, open orders and trading dates. Handlers with
 * arguments run their query inside `call.read` on the connection it lends them, and those without
 * are bound straight to a query by `READ_COMMAND`. Either way a failed read reaches the caller as
 * an error, and nothing is kept between calls.
 */
#include "queries/register.h"

#include "app/command.h"
#include "queries/register_close.h"

namespace tessaron::app {
namespace {

// Stands in for a missing limit only; it is not an upper bound.
constexpr i32 default_book_length = 30;

READ_COMMAND(Ordered, get_register, queries::open_register_view,
             "The open register session with its live expected cash; null while it is closed.");

// An empty optional is a successful answer without a view, so callers must tell it apart from a
// failed read.
Result<std::optional<RegisterView>> get_register_session(Call& call, const std::string& session_id) {
  return call.read([&](db::Connection& db) { return queries::register_session_row(db, session_id); });
}
COMMAND(get_register_session, "sessionId", "Any session's drawer view, for a copy of its Z report.");

Result<std::vector<RegisterSessionRow>> register_history(Call& call, const std::optional<i32>& limit,
                                                         const std::optional<std::string>& date) {
  return call.read([&](db::Connection& db) {
    // A null limit becomes 30 and a limit of 5 stays 5. Zero is a value too, so it reaches the
    // query as 0 and not as 30.
    return queries::register_book(db, limit.value_or(default_book_length), date);
  });
}
SLOW_COMMAND(
    register_history, "limit, date",
    "The register book, newest first: 30 sessions unless `limit` says otherwise, of one date if given.");

READ_COMMAND(Ordered, open_orders_summary, queries::count_open_orders,
             "How many orders of any date are open, and what they owe.");

READ_COMMAND(Ordered, open_orders_at_close, queries::query_open_orders_at_close,
             "The open orders, oldest first, for the closer to answer one by one.");

Result<std::vector<std::string>> trading_dates_after(Call& call, const std::string& date) {
  return call.read([&](db::Connection& db) { return queries::query_trading_dates_after(db, date); });
}
SLOW_COMMAND(trading_dates_after, "date", "The business dates after this one that have orders.");

Result<std::vector<std::string>> dates_settled_late(Call& call, const std::string& session_id) {
  return call.read([&](db::Connection& db) { return queries::query_dates_settled_late(db, session_id); });
}
SLOW_COMMAND(dates_settled_late, "sessionId",
             "The earlier business dates that a session changed by settling or writing off their orders.");

}  // namespace
}  // namespace tessaron::app
