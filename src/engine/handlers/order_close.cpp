#include "engine/core/approvals.h"
#include "engine/core/guards.h"
#include "engine/core/handler.h"
#include "engine/order/closing.h"
#include "engine/register/takings.h"
#include "projection/order_totals.h"

namespace tessaron::engine {
namespace {

/// Dishes that were sent while the bill was split have their tickets on its parts.
Result<bool> kitchen_has_seen(db::Connection& db, const std::string& order_id) {
  return db.exists(R"(
      SELECT 1 FROM kds_tickets
      WHERE order_id IN (SELECT ?1 UNION ALL SELECT id FROM orders WHERE parent_order_id = ?1))",
                   order_id);
}

/// A part of a split bill that owes nothing, after another part was paid or written off. The split can no
/// longer be undone, so closing is the only end it can have.
Result<bool> is_stranded_part(db::Connection& db, const std::string& order_id) {
  static const auto sql = fmt::format(R"(
      SELECT 1 FROM orders part JOIN orders o ON o.parent_order_id = part.parent_order_id
      WHERE part.id = ?1 AND (o.status IN ('closed', 'written_off') OR {} > 0))",
                                      projection::order_paid_sql());
  return TRY(db.exists(sql, order_id)) && TRY(projection::order_total(db, order_id)) == 0;
}

/// Why there is nothing to close, if that is so: nothing was paid, and nothing was sold or made.
Result<std::optional<std::string>> reason_to_discard(db::Connection& db, const std::string& order_id) {
  if (TRY(order_has_tenders(db, order_id)) || TRY(is_stranded_part(db, order_id))) return std::nullopt;
  const bool has_live_lines =
      TRY(db.exists("SELECT 1 FROM order_items WHERE order_id = ?1 AND status != 'voided'", order_id));
  if (!has_live_lines) return "empty";
  if (!TRY(kitchen_has_seen(db, order_id))) return "abandoned";
  return std::nullopt;
}

/// Closes an order whose payments cover its total, and voids one that never became a sale.
Result<Drafts> close_order(const Context& context, const Command& command) {
  const auto order_id = TRY(admit_on_open_order<OrderClosePayload>(context, command)).order_id;

  if (const auto reason = TRY(reason_to_discard(context.db, order_id))) {
    TRY(require_not_split_part(context.db, order_id));
    return drafts(order_id, OrderVoidedPayload{.reason = *reason, .voided_by_staff_id = command.staff_id});
  }

  const auto total_minor = TRY(projection::order_total(context.db, order_id));
  const auto paid_minor = TRY(projection::order_paid_minor(context.db, order_id));
  if (paid_minor < total_minor) {
    return invariant("order not fully tendered: {} of {} minor units", paid_minor, total_minor);
  }
  const auto closed = TRY(closing_of(context, command, order_id, total_minor));
  return drafts(order_id, closed);
}

}  // namespace

Routes order_close_routes() {
  return {route<OrderClosePayload>(close_order, from::terminals | from::intake)};
}

}  // namespace tessaron::engine
