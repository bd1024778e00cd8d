/*
 * Takes goods back from a closed order and drafts a single event holding the returned lines, the
 * stock to put back and the money to refund. apply_return leads: it needs an open register and a
 * finished sale, then has the lines and the refunds checked separately, and asks for approval
 * last. Quantities are counted in thousandths, so pieces and weighed goods share the same
 * arithmetic. Each line is limited by what was sold less earlier returns, and each refund by what
 * its tender still holds. Nothing is written here; a failure at any step returns before the event
 * is drafted.
 */
#include <algorithm>
#include <map>
#include <set>

#include "base/calendar.h"
#include "base/ids.h"
#include "base/money.h"
#include "base/text.h"
#include "config/venue_settings.h"
#include "engine/core/approvals.h"
#include "engine/core/handler.h"
#include "engine/register/takings.h"
#include "model/refund.h"
#include "model/stock_component.h"

namespace tessaron::engine {
namespace {

struct SaleState {
  RECORD(SaleState);
  FIELD(OrderStatus, status);
  FIELD(std::string, business_date);
};

/// The business date of a closed order.
Result<std::string> require_finished_sale(db::Connection& db, std::string_view order_id) {
  // A missing order and an unfinished one are told apart. The date returned is the sale's own
  // business date, from which apply_return judges lateness.
  const auto order = TRY(db.select_first<SaleState>("FROM orders WHERE id = ?1", order_id));
  if (!order) return not_found("order {} not found", order_id);
  if (order->status != OrderStatus::Closed)
    return illegal_state("only a paid, closed order can have goods returned");
  return order->business_date;
}

// Both amounts are computed by the query in thousandths. A line of qty 2 without a weight counts
// as 2000, while one with qty_milli 1250 counts as 1250. The returned sum covers earlier returns
// of the line and is 0 when there are none.
struct SoldLine {
  RECORD(SoldLine);
  FIELD(LineStatus, status);
  FIELD(i64, sold_milli, computed("COALESCE(qty_milli, qty * 1000)"));
  FIELD(i64, returned_milli,
        computed(
            "(SELECT COALESCE(SUM(qty_milli), 0) FROM return_lines WHERE order_item_id = order_items.id)"));
};

Result<SoldLine> require_returnable(db::Connection& db, std::string_view order_id,
                                    const ReturnLineInput& input) {
  // Matching the order as well as the line keeps a return from naming a line of some other order;
  // such a line is reported as not found.
  const auto line = TRY(db.select_first<SoldLine>("FROM order_items WHERE id = ?1 AND order_id = ?2",
                                                  input.order_item_id, order_id));
  if (!line) return not_found("that line is not on this order");
  if (line->status == LineStatus::Voided) return invariant("a voided line was never sold");
  // With 3000 sold and 1000 already returned, 1 to 2000 may still come back and 2001 is refused.
  if (input.qty_milli < 1 || input.qty_milli > line->sold_milli - line->returned_milli) {
    return invariant("more of that line than was sold and not yet returned");
  }
  return *line;
}

/// What a line, or one of its modifiers, took off the shelf when it was sold.
struct StockTaken {
  RECORD(StockTaken);
  FIELD(std::string, components);
  FIELD(i64, amount_milli);
};

/// The returned share of what a line and its modifiers took off the shelf, once for each stock unit.
Result<std::vector<InventoryMadeLine>> stock_put_back(db::Connection& db, const ReturnLineInput& input,
                                                      i64 sold_milli) {
  // sold_milli is at least 1 here, because require_returnable has let through a positive quantity
  // no larger than what was sold. The division below depends on that, so call this only after that
  // check.
  const auto sources =
      TRY(db.select<StockTaken>("FROM order_item_stock WHERE order_item_id = ?1", input.order_item_id));
  std::vector<InventoryMadeLine> movements;
  for (const auto& [components, amount_milli] : sources) {
    // No more comes back than was sold, so the share always fits.
    const auto share_milli = *mul_div_round(amount_milli, input.qty_milli, sold_milli);
    // The share is spread over each component. If 2000 was sold and taken and 1000 comes back, the
    // share is 1000; a component with per_milli 250 then returns 250.
    for (const auto& component : parse_stock_components(components)) {
      const auto qty_milli = mul_div_round(component.per_milli, share_milli, milli_per_whole);
      if (!qty_milli) return invariant("stock quantity exceeds the supported range");
      // A share that rounds down to nothing makes no movement.
      if (*qty_milli == 0) continue;
      // A line and its modifiers may draw on the same stock unit. Their amounts are added to the
      // first movement for that unit, which keeps its id, so each unit appears once.
      const auto same_unit = std::ranges::find(movements, component.unit, &InventoryMadeLine::stock_unit_id);
      if (same_unit != movements.end()) {
        same_unit->qty_milli += *qty_milli;
      } else {
        movements.push_back(
            {.movement_id = new_id(), .stock_unit_id = component.unit, .qty_milli = *qty_milli});
      }
    }
  }
  return movements;
}

Result<std::vector<ReturnedLine>> returned_lines(db::Connection& db, const ReturnApplyPayload& payload) {
  const bool tracks_stock = TRY(config::read(db, settings::inventory_enabled));
  std::set<std::string_view> named;
  std::vector<ReturnedLine> lines;
  for (const auto& input : payload.lines) {
    // Earlier returns are read from the database, which does not yet know this one. With 3000
    // sold, two entries of 2000 for the same line would each pass alone, so a repeat is refused.
    if (!named.insert(input.order_item_id).second) return invariant("a line appears twice in one return");
    const auto sold = TRY(require_returnable(db, payload.order_id, input));
    ReturnedLine line{
        .order_item_id = input.order_item_id, .qty_milli = input.qty_milli, .restock = input.restock};
    // The wish to restock is recorded either way, but movements are worked out only when the venue
    // tracks inventory. Otherwise restocked stays empty.
    if (input.restock && tracks_stock) line.restocked = TRY(stock_put_back(db, input, sold.sold_milli));
    lines.push_back(std::move(line));
  }
  return lines;
}

/// Bounded by what each tender still holds, not by what the goods were worth.
Result<std::vector<ReturnRefund>> return_refunds(db::Connection& db, const ReturnApplyPayload& payload) {
  std::map<std::string_view, i64> claimed_by_tender;
  std::vector<ReturnRefund> refunds;
  for (const auto& input : payload.refunds) {
    if (input.amount_minor < 1) return invariant("a refund is more than nothing");
    const auto tender = TRY(require_tender(db, input.original_tender_id));
    if (tender.order_id != payload.order_id) return invariant("money goes back to a payment of this order");
    // The entry starts at 0 for a tender not seen before, and the reference lets the claim grow
    // once it is approved. Unlike lines, a tender may appear repeatedly: with 1000 refundable, a
    // first 600 passes and a second is held against the remaining 400 and fails.
    auto& claimed_minor = claimed_by_tender[input.original_tender_id];
    TRY(require_refundable(input.amount_minor, tender.refundable_minor - claimed_minor));
    claimed_minor += input.amount_minor;
    const auto method = TRY(refund_method(tender));
    refunds.push_back({.refund_id = new_id(),
                       .original_tender_id = input.original_tender_id,
                       .method = method,
                       .method_id = tender.method_id,
                       .amount_minor = input.amount_minor});
  }
  return refunds;
}

// Counts calendar days, so from the 1st to the 11th of a month is 10. If either date cannot be
// parsed the result is 0, which counts as no delay.
i64 days_between(std::string_view earlier, std::string_view later) {
  const auto from = parse_date(earlier);
  const auto to = parse_date(later);
  return from && to ? *to - *from : 0;
}

/// Takes goods back from a sale of any date. Being late is recorded, not refused.
Result<Drafts> apply_return(const Context& context, const Command& command) {
  const auto payload = TRY(decode<ReturnApplyPayload>(command));
  TRY(require_open_register(context.db));
  const auto sale_date = TRY(require_finished_sale(context.db, payload.order_id));
  if (payload.lines.empty()) return invariant("a return names at least one line");
  if (is_blank(payload.reason)) return invariant("a return needs a reason");
  const auto lines = TRY(returned_lines(context.db, payload));
  const auto refunds = TRY(return_refunds(context.db, payload));
  // Comes after the lines and refunds have been checked, so approval is sought only for a return
  // that could go through.
  TRY(authorize_or_approve(context, payload.approval, "returning goods", Permission::OrderRefund));
  // The window is stored in the event beside the verdict, so a later change of the setting does
  // not alter what was recorded. With a window of 14, a return after 14 days is within it and one
  // after 15 is beyond.
  const auto window_days = TRY(config::read(context.db, settings::returns_window_days));

  return drafts(
      payload.order_id,
      ReturnAppliedPayload{.return_id = new_id(),
                           .lines = lines,
                           .refunds = refunds,
                           .reason = trim(payload.reason),
                           .sale_business_date = sale_date,
                           .window_days = window_days,
                           .beyond_window = days_between(sale_date, context.business_date) > window_days,
                           .returned_by_staff_id = command.staff_id,
                           .approved_by_staff_id = approver_of(payload.approval)});
}

}  // namespace

Routes goods_return_routes() {
  return {route<ReturnApplyPayload>(apply_return)};
}

}  // namespace tessaron::engine
