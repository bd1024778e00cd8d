#include "engine/approvals.h"
#include "engine/checks.h"
#include "engine/closing.h"
#include "engine/handler.h"
#include "engine/takings.h"
#include "queries/order_totals.h"

namespace tessaron::engine {
namespace {

/// Why there is nothing to close, if that is so: nothing was paid, and nothing was sold or made.
Result<std::optional<std::string>> reason_to_discard(db::Connection& db, const std::string& order_id) {
  if (TRY(order_has_tenders(db, order_id))) return std::nullopt;
  const bool has_live_lines =
      TRY(db.exists("SELECT 1 FROM order_items WHERE order_id = ?1 AND status != 'voided'", order_id));
  if (!has_live_lines) return "empty";
  if (TRY(count_order_tickets(db, order_id)) == 0) return "abandoned";
  return std::nullopt;
}

/// Closes an order whose payments cover its total, and voids one that never became a sale.
Result<Drafts> close_order(const Context& context, const Command& command) {
  TRY(require_permission(context, Permission::OrderWrite));
  const auto order_id = TRY(decode<OrderClosePayload>(command)).order_id;
  TRY(require_open_order(context.db, order_id));

  if (const auto reason = TRY(reason_to_discard(context.db, order_id))) {
    TRY(require_not_split_part(context.db, order_id));
    return drafts(order_id, OrderVoidedPayload{.reason = *reason, .voided_by_staff_id = command.staff_id});
  }

  const auto total_minor = TRY(queries::order_total(context.db, order_id));
  const auto paid_minor = TRY(queries::order_paid_minor(context.db, order_id));
  if (paid_minor < total_minor) {
    return invariant("order not fully tendered: {} of {} minor units", paid_minor, total_minor);
  }
  const auto closed = TRY(closing_of(context, command, order_id, total_minor));
  return drafts(order_id, closed);
}

}  // namespace

Routes order_close_routes() {
  return {route<OrderClosePayload>(close_order)};
}

}  // namespace tessaron::engine
