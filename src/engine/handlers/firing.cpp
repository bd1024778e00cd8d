/// Sending an order's waiting lines to the kitchen.
#include <algorithm>

#include "engine/core/approvals.h"
#include "engine/core/guards.h"
#include "engine/kitchen/fire_lines.h"
#include "model/kitchen.h"

namespace tessaron::engine {
namespace {

/// A line without a course goes only when no course is named.
Result<std::vector<LineToFire>> lines_to_send(db::Connection& db, const OrderSendPayload& payload) {
  auto lines = TRY(db.select<LineToFire>(
      "FROM order_items WHERE order_id = ?1 AND status = 'pending' ORDER BY created_at, id",
      payload.order_id));
  if (!payload.courses) return lines;

  std::erase_if(lines,
                [&](const auto& line) { return std::ranges::count(*payload.courses, line.course) == 0; });
  if (lines.empty()) return invariant("no pending line in those courses");
  return lines;
}

Result<Drafts> send_courses(const Context& context, const Command& command) {
  const auto payload = TRY(admit_on_open_order<OrderSendPayload>(context, command));
  const auto lines = TRY(lines_to_send(context.db, payload));
  return fire_lines(context, payload.order_id, lines);
}

}  // namespace

Routes firing_routes() {
  return {route<OrderSendPayload>(send_courses, from::terminals | from::kiosks)};
}

}  // namespace tessaron::engine
