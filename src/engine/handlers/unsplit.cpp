// Folding the child orders of a split back into their parent. The parent kept its own charges and discounts,
// so mostly it is only the lines that come back.
#include <algorithm>
#include <set>

#include "engine/core/approvals.h"
#include "engine/core/guards.h"
#include "engine/core/handler.h"
#include "engine/split/split_discounts.h"
#include "model/discount.h"
#include "model/line.h"
#include "model/order_customer.h"
#include "model/split.h"
#include "projection/order_totals.h"

namespace tessaron::engine {
namespace {

struct SplitParent {
  RECORD(SplitParent);
  FIELD(std::string, id, column("p.id"));
  FIELD(OrderStatus, status, column("p.status"));
};

struct ChildOrder {
  RECORD(ChildOrder);
  FIELD(std::string, id, column("o.id"));
  FIELD(OrderStatus, status, column("o.status"));
  FIELD(std::optional<std::string>, exempt_customer_id,
        computed("CASE WHEN o.customer_vat_exempt AND NOT p.customer_vat_exempt THEN o.customer_id END"),
        "Set when it is VAT-exempt and its parent is not.");
};

struct ReturningLine {
  RECORD(ReturningLine);
  FIELD(std::string, id, column("oi.id"));
  FIELD(std::string, order_id, column("oi.order_id"));
  FIELD(i64, qty, column("oi.qty"));
  FIELD(i64, line_total_minor, column("oi.line_total_minor"));
  FIELD(LineStatus, status, column("oi.status"));
  FIELD(std::optional<i64>, vat_bp, computed(R"sql(
        CASE WHEN o.customer_vat_exempt AND NOT p.customer_vat_exempt AND oi.status != 'voided'
             THEN oi.vat_bp_natural ELSE oi.vat_bp END)sql"),
        "The rate it has once it is back.");
  FIELD(bool, has_modifiers,
        computed("EXISTS (SELECT 1 FROM order_item_modifiers WHERE order_item_id = oi.id)"));
  FIELD(std::string, preparation, computed(R"sql(
        json_array(COALESCE(oi.note, ''), oi.to_go,
                   (SELECT group_concat(ticket_id || kitchen_state) FROM kds_ticket_items
                     WHERE order_item_id = oi.id)))sql"),
        "Its note, its take-away flag and where the kitchen is with it.");
  // ?2 is the type of the event that moved a piece to a child.
  FIELD(std::string, origin_id, computed(R"sql(
        COALESCE((SELECT json_extract(payload, '$.orderItemId') FROM order_events
                   WHERE order_id = p.id AND type = ?2
                     AND json_extract(payload, '$.toOrderId') = o.id
                     AND json_extract(payload, '$.newOrderItemId') = oi.id), oi.id))sql"),
        "The line that the split cut it from, or its own id.");

  bool merges = false;

  const std::string& id_on_parent() const { return merges ? origin_id : id; }
};

Result<std::string> split_parent_of(db::Connection& db, std::string_view order_id) {
  const auto parent = TRY(db.select_first<SplitParent>(R"(
      FROM orders o
      JOIN orders p ON p.id = COALESCE(o.parent_order_id, CASE WHEN o.status = 'split' THEN o.id END)
      WHERE o.id = ?1)",
                                                       order_id));
  if (!parent) return illegal_state("this order is not split into orders");
  if (parent->status != OrderStatus::Split)
    return illegal_state("the parent order is {}", json::wire_name<OrderStatus>(parent->status));
  return parent->id;
}

/// The children of the current split, provided that none of them has gone its own way.
Result<std::vector<ChildOrder>> untouched_children(db::Connection& db, std::string_view parent_id) {
  auto children = TRY(db.select<ChildOrder>(R"(
      FROM orders o JOIN orders p ON p.id = o.parent_order_id
      WHERE o.parent_order_id = ?1 AND o.status != 'unsplit' ORDER BY o.order_number_suffix, o.id)",
                                            parent_id));
  if (children.empty()) return illegal_state("this split has no children left");
  for (const auto& child : children) {
    if (child.status != OrderStatus::Open)
      return illegal_state("a part of this split is already {}", json::wire_name<OrderStatus>(child.status));
    if (TRY(projection::order_paid_minor(db, child.id)) > 0) {
      return illegal_state("a part of this split has already been paid — undoing it would need a refund");
    }
    TRY(require_no_checks(db, child.id));
  }
  return children;
}

/// Whether nothing has set a part apart from the line it was cut from, at the till or in the kitchen.
bool still_alike(const ReturningLine& part, const ReturningLine& origin) {
  return is_live_line_status(part.status) && !part.has_modifiers && !origin.has_modifiers &&
         part.status == origin.status && part.vat_bp == origin.vat_bp &&
         part.preparation == origin.preparation;
}

/// Every line of the children but their shares. Those that merge come last, when their origins are back.
Result<std::vector<ReturningLine>> returning_lines(db::Connection& db, std::string_view parent_id) {
  auto lines = TRY(db.select<ReturningLine>(R"(
      FROM orders p JOIN orders o ON o.parent_order_id = p.id JOIN order_items oi ON oi.order_id = o.id
      WHERE p.id = ?1 AND o.status != 'unsplit' AND oi.source IS NOT 'share'
      ORDER BY oi.created_at, oi.id)",
                                            parent_id, ItemTransferredPayload::type));
  for (auto& line : lines) {
    const auto origin = std::ranges::find(lines, line.origin_id, &ReturningLine::id);
    line.merges = origin != lines.end() && origin->id != line.id && still_alike(line, *origin);
  }
  std::ranges::stable_partition(lines, [](const ReturningLine& line) { return !line.merges; });
  return lines;
}

/// A child's VAT exemption must not follow its lines to a parent that has none.
OrderCustomerClearedPayload end_of_exemption(const ChildOrder& child, std::span<const ReturningLine> lines,
                                             const std::string& staff_id) {
  OrderCustomerClearedPayload cleared{.customer_id = *child.exempt_customer_id,
                                      .cleared_by_staff_id = staff_id};
  for (const auto& line : lines) {
    if (line.order_id == child.id)
      cleared.restamped_lines.push_back({.order_item_id = line.id, .vat_bp = line.vat_bp});
  }
  return cleared;
}

ItemTransferredPayload way_back(const ReturningLine& line, const std::string& parent_id,
                                const std::string& staff_id) {
  return {
      .order_item_id = line.id,
      .to_order_id = parent_id,
      .qty = line.qty,
      .line_total_minor = line.line_total_minor,
      .status = line.status,
      .transferred_by_staff_id = staff_id,
      .merge_into_order_item_id = line.merges ? std::optional(line.origin_id) : std::nullopt,
  };
}

/// A child's discount, and whether the split made it as the child's part of one of the parent's.
struct ChildDiscount {
  LiveDiscount discount;
  bool copied;
};

/// The discounts that the last split of the parent gave its children.
Result<std::set<std::string>> copies_made_by_split(db::Connection& db, std::string_view parent_id) {
  const auto ids =
      TRY(db.all<std::string>(R"(
      SELECT json_extract(payload, '$.discountId') FROM order_events
      WHERE type = ?2 AND command_id = (
        SELECT command_id FROM order_events WHERE order_id = ?1 AND type = ?3
        ORDER BY epoch DESC, seq DESC LIMIT 1))",
                              parent_id, DiscountAppliedPayload::type, OrderSplitIntoOrdersPayload::type));
  return std::set<std::string>(ids.begin(), ids.end());
}

Result<std::vector<ChildDiscount>> discounts_of_children(db::Connection& db, std::string_view parent_id,
                                                         std::span<const ChildOrder> children) {
  const auto copies = TRY(copies_made_by_split(db, parent_id));
  std::vector<ChildDiscount> discounts;
  for (const auto& child : children) {
    for (auto& discount : TRY(live_discounts(db, child.id))) {
      const bool copied = copies.contains(discount.id);
      discounts.push_back({std::move(discount), copied});
    }
  }
  return discounts;
}

/// Where the discounts of a parent's line stand once its pieces are back.
struct Refit {
  std::span<const ReturningLine> lines;
  std::span<const LiveDiscount> parents_discounts;
  std::span<const ChildDiscount> childrens_discounts;

  const ReturningLine* line(const std::optional<std::string>& id) const {
    const auto found = std::ranges::find(lines, id.value_or(""), &ReturningLine::id);
    return found == lines.end() ? nullptr : &*found;
  }

  /// The parent's discounts fit the line again if it comes back in one piece, and worth at least as much as
  /// they and those that its pieces were given of their own on the children.
  bool parents_fit(const std::string& origin_id) const {
    const bool never_left = std::ranges::find(lines, origin_id, &ReturningLine::origin_id) == lines.end();
    if (never_left) return true;

    i64 net_minor = 0;
    for (const auto& line : lines) {
      if (line.origin_id != origin_id) continue;
      if (line.id_on_parent() != origin_id) return false;
      net_minor += line.line_total_minor;
    }
    for (const auto& discount : parents_discounts) {
      if (discount.order_item_id == origin_id) net_minor -= discount.amount_minor;
    }
    for (const auto& [discount, copied] : childrens_discounts) {
      const auto* part = line(discount.order_item_id);
      if (!copied && part && part->origin_id == origin_id) net_minor -= discount.amount_minor;
    }
    return net_minor >= 0;
  }

  /// A copy goes back only where the parent's own discount no longer fits. What the children were given
  /// besides follows their lines, or stays on the whole bill.
  bool carries(const ChildDiscount& theirs) const {
    if (!theirs.discount.order_item_id) return !theirs.copied;
    const auto* part = line(theirs.discount.order_item_id);
    return part && (!theirs.copied || !parents_fit(part->origin_id));
  }
};

Result<Drafts> refit_discounts(const Context& context, const std::string& parent_id,
                               std::span<const ChildOrder> children, std::span<const ReturningLine> lines) {
  const auto parents_discounts = TRY(live_discounts(context.db, parent_id));
  const auto childrens_discounts = TRY(discounts_of_children(context.db, parent_id, children));
  const Refit refit{lines, parents_discounts, childrens_discounts};

  Drafts events;
  for (const auto& discount : parents_discounts) {
    if (!discount.order_item_id || refit.parents_fit(*discount.order_item_id)) continue;
    events.push_back(draft(parent_id, DiscountRemovedPayload{.discount_id = discount.id}));
  }
  for (const auto& theirs : childrens_discounts) {
    if (!refit.carries(theirs)) continue;
    const auto* part = refit.line(theirs.discount.order_item_id);
    const auto line_id = part ? std::optional(part->id_on_parent()) : std::nullopt;
    events.push_back(draft(parent_id, carried_discount(theirs.discount, theirs.discount.amount_minor, line_id,
                                                       context.staff_id)));
  }
  return events;
}

Result<Drafts> undo_split(const Context& context, const Command& command) {
  TRY(require_permission(context, Permission::OrderWrite));
  const auto payload = TRY(decode<OrderUnsplitOrdersPayload>(command));
  const auto parent_id = TRY(split_parent_of(context.db, payload.order_id));
  const auto children = TRY(untouched_children(context.db, parent_id));
  const auto lines = TRY(returning_lines(context.db, parent_id));
  auto refitted = TRY(refit_discounts(context, parent_id, children, lines));

  Drafts events;
  OrderSplitUndonePayload undone{.unsplit_by_staff_id = command.staff_id};
  for (const auto& child : children) {
    undone.child_order_ids.push_back(child.id);
    if (child.exempt_customer_id)
      events.push_back(draft(child.id, end_of_exemption(child, lines, command.staff_id)));
  }
  for (const auto& line : lines)
    events.push_back(draft(line.order_id, way_back(line, parent_id, command.staff_id)));
  std::ranges::move(refitted, std::back_inserter(events));
  events.push_back(draft(parent_id, undone));
  return events;
}

}  // namespace

Routes unsplit_routes() {
  return {route<OrderUnsplitOrdersPayload>(undo_split)};
}

}  // namespace tessaron::engine
