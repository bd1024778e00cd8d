#include "engine/external_order/external_basket.h"

#include <algorithm>

#include "base/ids.h"
#include "base/money.h"
#include "engine/external_order/external_line.h"
#include "engine/external_order/external_lookup.h"
#include "engine/order/editable_line.h"
#include "engine/order/line_arithmetic.h"
#include "model/external_picking.h"

namespace tessaron::engine {
namespace {

/// The local line that a platform's line became.
struct BasketLine {
  RECORD(BasketLine);
  FIELD(std::string, id);
  FIELD(std::string, name);
  FIELD(i64, qty);
  FIELD(std::optional<i64>, qty_milli);
  FIELD(std::optional<std::string>, measure);
  FIELD(i64, line_total_minor);
  FIELD(bool, is_on_ticket,
        computed("EXISTS (SELECT 1 FROM kds_ticket_items WHERE order_item_id = line.id)"));
};

bool contains(const std::vector<std::string>& ids, const std::string& id) {
  return std::ranges::count(ids, id) > 0;
}

/// A line of `ordered` units, of which only `count` are in the bag.
Result<ItemQtyChangedPayload> shrunk(const EditableLine& line, i64 count, i64 ordered,
                                     ModifierPricing pricing) {
  // A measured line always counts as 1, with its amount in `qty_milli`: 1500 ordered as 3 units,
  // of which 2 are packed, becomes 1500 * 2 / 3 = 1000.
  ItemQtyChangedPayload change{.order_item_id = line.id, .qty = line.measure ? 1 : count};
  if (line.measure) change.qty_milli = mul_div(line.qty_milli, count, ordered);
  // Returns before the per-line modifiers are added, which an empty line must not be charged for.
  if (count == 0) return change;

  // Modifiers priced per line are taken out before scaling and put back whole. A measured line of
  // 1600 that holds 100 of them, with 2 of 3 units packed, comes to 1500 * 2 / 3 + 100 = 1100.
  const auto once_minor = pricing == ModifierPricing::PerLine ? line.modifier_delta_minor : 0;
  // A measured line's unit price is rounded and already holds its modifiers, so it goes by its total.
  const auto units_minor =
      line.measure ? *mul_div_round(line.line_total_minor - once_minor, count, ordered)
                   : TRY(line_total_minor(line.unit_price_minor, line.modifier_delta_minor - once_minor,
                                          count * milli_per_whole, line.price_basis));
  change.line_total_minor = units_minor + once_minor;
  return change;
}

/// Collects the events of one adjustment, and what they come to.
class BasketAdjustment {
 public:
  // Dereferences the picking and the local order id, so both must be present. The context and the
  // order are held by reference and must outlive this object.
  BasketAdjustment(const Context& context, const ExternalOrderView& order)
      : context_(context),
        order_(order),
        picking_(*order.picking),
        local_id_(*order.local_order_id),
        summary_{.external_order_id = order.id} {}

  // Callable on a temporary only, as it moves the collected events out.
  Result<Drafts> work_out() && {
    for (const auto& external_id : picking_.unavailable) TRY(take_off(external_id));
    for (const auto& packed : picking_.packed) TRY(shrink(packed));
    TRY(add_replacements());
    // Comes before the status check, so a picking that changes nothing is not refused on a closed
    // order.
    if (events_.empty()) return Drafts();

    const auto status = TRY(local_order_status(context_.db, order_));
    if (status && status != OrderStatus::Open)
      return illegal_state("order is {}", json::wire_name<OrderStatus>(*status));
    // The sum itself is not kept: this only refuses a change that would take the platform's total
    // out of range.
    if (!checked_add(order_.total_minor, summary_.delta_minor)) return refuse_order_total_overflow();
    emit(summary_);
    return std::move(events_);
  }

 private:
  void emit(const auto& payload) { events_.push_back(draft(local_id_, payload)); }

  // Several local lines may carry one external id. The oldest that is not voided is taken, with
  // the id settling a tie in time.
  Result<std::optional<BasketLine>> find_line(const std::string& external_id) {
    return context_.db.select_first<BasketLine>(R"sql(
      FROM order_items line WHERE order_id = ?1 AND external_id = ?2 AND status != 'voided'
       ORDER BY created_at, id)sql",
                                                local_id_, external_id);
  }

  Result<> take_off(const std::string& external_id) {
    // This adjustment's own events are not in the tables yet, so a line named twice would be found
    // again. The summary is what remembers that it is already off.
    const auto line = TRY(find_line(external_id));
    // The picker's list may name a line twice.
    if (!line || contains(summary_.unavailable, external_id)) return {};

    summary_.unavailable.push_back(external_id);
    summary_.delta_minor -= line->line_total_minor;
    // A line the kitchen has on a ticket is voided as fired; one that never reached a ticket is
    // simply removed. The summary loses the full line total either way.
    if (line->is_on_ticket) {
      emit(ItemVoidedPayload{.void_id = new_id(),
                             .order_item_id = line->id,
                             .amount_minor = line->line_total_minor,
                             .reason = "not_available_at_picking",
                             .was_fired = true,
                             .voided_by_staff_id = context_.staff_id});
    } else {
      emit(ItemRemovedPayload{.order_item_id = line->id,
                              .name = line->name,
                              .qty = line->qty,
                              .qty_milli = line->qty_milli,
                              .measure = line->measure,
                              .amount_minor = line->line_total_minor,
                              .removed_by_staff_id = context_.staff_id});
    }
    return {};
  }

  Result<> shrink(const ExternalPickCount& packed) {
    // Shortness is measured against what the platform ordered, not the local line. An id that the
    // order does not hold is passed over.
    const auto ordered = std::ranges::find(order_.items, packed.external_id, &ExternalItem::external_id);
    const bool is_short = ordered != order_.items.end() && packed.count < ordered->qty;
    // A line that is also listed as unavailable is left to `take_off`, or its price would be
    // deducted twice.
    if (!is_short || contains(picking_.unavailable, packed.external_id)) return {};

    // With 3 ordered, 2 packed and the till already down to 1, nothing is left to do. Measured
    // lines skip this comparison, because their quantity is not a count of units.
    const auto found = TRY(find_line(packed.external_id));
    // The till may have lowered the count already.
    if (!found || (!found->measure && found->qty <= packed.count)) return {};

    const auto line = TRY(load_editable_line(context_.db, found->id));
    const auto received = TRY(load_received_order(context_.db, order_.id));
    const auto pricing = TRY(modifier_pricing_of(received));
    const auto change = TRY(shrunk(line, packed.count, ordered->qty, pricing));
    // As at the till: a discount must not outgrow the line, or the order would give away what is not in the
    // bag.
    TRY(require_discounts_within(context_.db, line, change.line_total_minor));
    summary_.packed_short.push_back(packed);
    // The new total less the old one: a line going from 900 to 600 adds -300.
    summary_.delta_minor += change.line_total_minor - line.line_total_minor;
    emit(change);
    return {};
  }

  Result<ItemAddedPayload> stand_in_line(const ExternalPickReplacement& replacement) {
    auto brand = TRY(context_.db.maybe<std::string>(
        "SELECT brand FROM order_items WHERE order_id = ?1 AND external_id = ?2", local_id_,
        replacement.for_external_id));
    if (!brand && order_.brand.empty()) return invariant("stand-in line has no brand");

    const ExternalItem item{.external_id = "repl:" + replacement.for_external_id,
                            .catalog_item_id = replacement.catalog_item_id,
                            .brand = std::move(brand),
                            .name = replacement.name,
                            .qty = replacement.qty,
                            .unit_price_minor = replacement.unit_price_minor};
    return external_line(context_, item, order_.brand, ModifierPricing::PerUnit);
  }

  Result<> add_replacements() {
    std::vector<ItemAddedPayload> lines;
    for (const auto& replacement : picking_.replacements) {
      // A replacement counts only for a line reported as unavailable; for any other it would be
      // charged on top of the original.
      if (!contains(picking_.unavailable, replacement.for_external_id)) continue;
      lines.push_back(TRY(stand_in_line(replacement)));
      summary_.replaced.push_back(replacement.for_external_id);
      summary_.delta_minor += lines.back().line_total_minor;
    }
    return add_and_fire(context_, local_id_, lines, events_);
  }

  const Context& context_;
  const ExternalOrderView& order_;
  const ExternalOrderPickingView& picking_;
  const std::string& local_id_;
  // Lists what was really changed, which may be less than the picker reported.
  ExternalOrderBasketAdjustedPayload summary_;
  Drafts events_;
};

}  // namespace

// Answers no events unless this is the first time the order is ready, it has a picking and a local
// order exists.
Result<Drafts> adjust_basket_at_ready(const Context& context, const ExternalOrderView& order) {
  // Both the last state and the history are searched, so an order that was ready, moved on and is
  // reported ready again is not adjusted twice.
  const bool was_ready_before =
      order.last_synced_state == ready_state ||
      std::ranges::count(order.state_history, ready_state, &ExternalOrderStateStamp::state) > 0;
  // Also upholds what the constructor of `BasketAdjustment` relies on.
  if (was_ready_before || !order.picking || !order.local_order_id) return Drafts();
  return BasketAdjustment(context, order).work_out();
}

}  // namespace tessaron::engine
