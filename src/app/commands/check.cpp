/*
 * Answers two questions about splitting an order, each with one query inside call.read.
 */
#include "queries/check.h"

#include "app/command.h"

namespace tessaron::app {
namespace {

Result<std::vector<CheckView>> order_checks(Call& call, const std::string& order_id) {
  return call.read([&](db::Connection& db) { return queries::order_checks_view(db, order_id); });
}
COMMAND(order_checks, "orderId",
        "The checks the order was split into; empty for an order that was never split.");

Result<std::vector<i64>> even_split_preview(Call& call, const std::string& order_id, i64 ways) {
  // The preview holds only for the order as this read finds it; when the order changes afterwards,
  // the shares must be asked for again.
  return call.read([&](db::Connection& db) { return queries::even_split_amounts(db, order_id, ways); });
}
COMMAND(even_split_preview, "orderId, ways",
        "The shares of an even split, by the arithmetic that the split itself enforces.");

}  // namespace
}  // namespace tessaron::app
