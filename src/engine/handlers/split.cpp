// A party that wants separate orders. Either the parent's lines move to its children, or they stay and each
// child owes a share. Both ways, the parent's discounts and charges are divided over the children's bills.
#include "model/split.h"

#include <algorithm>
#include <map>

#include "base/allocation.h"
#include "base/ids.h"
#include "config/tax.h"
#include "engine/core/approvals.h"
#include "engine/core/guards.h"
#include "engine/core/handler.h"
#include "engine/core/limits.h"
#include "engine/order/customer_assignment.h"
#include "engine/split/split_allocation.h"
#include "engine/split/split_discounts.h"
#include "model/order.h"
#include "projection/order_totals.h"

namespace tessaron::engine {
namespace {

// One new order of the split. Its id is made together with the object, so transfers, discounts and
// the parent's final event can name it, and copies keep the same id. The later fields are filled
// by the steps of split_into_orders and are empty until then.
struct Child {
  std::string id = new_id();
  ChildDraft request;
  Allotment allotment;
  std::optional<OrderCustomerAssignedPayload> customer{};
  std::vector<StampedCharge> charges{};
  i64 discounts_minor = 0;
  std::vector<RestampedLine>
      lines_if_exempt{};  ///< The lines it was given, as an exemption would stamp them.

  /// What its part of the parent's charges and discounts goes by: its goods, or its share.
  i64 weight() const {
    // A share of 3000 weighs 3000, whatever the parent's lines are. A child that takes lines of
    // 1200 and 800 net weighs 2000.
    if (request.amount_minor) return *request.amount_minor;
    i64 net_minor = 0;
    for (const auto& line : allotment.lines) net_minor += line.net_minor;
    return net_minor;
  }

  // Called for every line a child receives, whether moved or made for a share, so that
  // assign_customers can restamp them all without reading them back.
  void note_line(const std::string& line_id, std::optional<i64> vat_bp) {
    lines_if_exempt.push_back({.order_item_id = line_id, .vat_bp = 0, .vat_bp_natural = vat_bp});
  }
};

/// A split while its events are being drafted.
struct Split {
  // Borrowed from the context, so a Split must not outlive the command it serves.
  db::Connection& db;
  std::string staff_id;
  std::string parent_id;
  OrderOpenedPayload head;  ///< What every child copies from the parent.
  std::vector<Child> children;
  Drafts events{};
};

/// The pieces of a parent's line that went to one child.
struct MovedLine {
  std::string child_id;
  // The parent's own line id if this child took the last of the line, otherwise the id of a new
  // line.
  std::string id_on_child;
  // Serves as the weight when a discount on the line is divided among its pieces.
  i64 qty;
};

using MovesByParentLine = std::map<std::string, std::vector<MovedLine>>;

// Naming an amount is what makes a share, even an amount of 0; whether it comes to something is
// tested in plan_children.
bool owes_share(const ChildDraft& child) {
  return child.amount_minor.has_value();
}

// Casts the children as checks, so that the allocation of lines and the count of covers written
// for checks serve here as well. The order of the children is kept.
std::vector<CheckDraft> as_claimants(std::span<const ChildDraft> children) {
  std::vector<CheckDraft> claimants;
  for (const auto& child : children) claimants.push_back({.lines = child.lines, .covers = child.guest_count});
  return claimants;
}

// Gathers the refusals that depend on the request and the parent's state. It drafts nothing, so it
// can run before any child exists.
Result<> require_splittable(db::Connection& db, const OrderSplitOrdersPayload& request) {
  TRY(require_open_order(db, request.order_id));
  if (request.children.size() < 2) return invariant("a split needs at least two orders");
  TRY(require_split_parts(request.children.size()));
  // A split goes one level deep: an order that has a parent cannot become one.
  if (TRY(db.one<bool>("SELECT parent_order_id IS NOT NULL FROM orders WHERE id = ?1", request.order_id))) {
    return illegal_state(
        "this is already one part of a split bill — undo the split and split the whole bill again");
  }
  TRY(require_no_checks(db, request.order_id));
  TRY(require_nothing_paid(db, request.order_id));
  for (const auto& child : request.children) {
    // A child may have no guests of its own, which spares it the per-guest charges.
    if (child.guest_count != 0) TRY(require_guest_count(child.guest_count));
  }
  return {};
}

// Runs as soon as one child names an amount, so a mixed request always ends up here. Of two
// children, one with an amount and one with lines, the second is refused; so is a child that has
// both.
Result<std::vector<Allotment>> allot_shares(std::span<const ChildDraft> children) {
  std::vector<Allotment> shares;
  for (const auto& child : children) {
    if (!owes_share(child) || !child.lines.empty()) {
      return invariant("one split cannot mix children that take lines with children that owe a share");
    }
    shares.push_back({.amount_minor = *child.amount_minor});
  }
  return shares;
}

Result<std::vector<Child>> plan_children(db::Connection& db, const OrderSplitOrdersPayload& request,
                                         bool by_shares) {
  // Both ways end in the same kind of list, so the checks below need not know which was taken.
  const auto allotments =
      TRY(by_shares ? allot_shares(request.children)
                    : allocate_split_lines(db, request.order_id, as_claimants(request.children)));
  if (!all_owe_something(allotments)) return invariant("every order in a split must come to something");
  TRY(require_whole_total(db, request.order_id, allotments, "shares"));

  std::vector<Child> children;
  // Pairs by position, so the allotments must be in the order of the requested children.
  for (std::size_t index = 0; index < allotments.size(); ++index) {
    children.push_back({.request = request.children[index], .allotment = allotments[index]});
  }
  return children;
}

Result<OrderOpenedPayload> inherited_head(const Context& context, const std::string& parent_id) {
  // Read as text first, so that an unknown word is refused with a message that names the column,
  // before the row is read into the typed payload.
  const auto [order_type, channel] = TRY(context.db.one<std::pair<std::string, std::string>>(
      "SELECT order_type, channel FROM orders WHERE id = ?1", parent_id));
  if (!json::from_wire_name<OrderKind>(order_type)) return invariant("the parent's order type is unreadable");
  if (!json::from_wire_name<Channel>(channel)) return invariant("the parent's channel is unreadable");

  // The parent's id is selected as parent_order_id, which makes each child point back at it. That
  // link is also what require_splittable looks for when it refuses to split a child again.
  auto head = TRY(context.db.one<OrderOpenedPayload>(R"(
      SELECT order_type, channel, brand, table_id, tab_name, price_list_id, order_number, id AS parent_order_id
      FROM orders WHERE id = ?1)",
                                                     parent_id));
  const auto money = TRY(config::venue_currency(context.db));
  head.currency = money.currency;
  head.currency_digits = money.digits;
  head.opened_by_staff_id = context.staff_id;
  return head;
}

/// Each part becomes a fixed charge of its child, so that the parts keep adding up to the parent's.
Result<> divide_charges(Split& split, const std::optional<std::vector<i64>>& guests) {
  // Taken once for all charges: the weights rest on goods or shares alone, so dividing one charge
  // does not shift the next.
  const auto money = weights_of(split.children, &Child::weight);
  const auto charges = TRY(projection::order_charge_views(split.db, split.parent_id));
  for (const auto& charge : charges) {
    if (charge.removed) continue;
    // A per-guest charge follows the guests if their numbers are known, and the money otherwise.
    // With 900 to divide over 2 guests and 1, the parts are 600 and 300; by money, two equal bills
    // would get 450 each.
    const bool by_heads = charge.basis == ChargeBasis::FixedPerGuest && guests;
    const auto parts = allocate_proportionally(charge.amount_minor, by_heads ? *guests : money);
    for (std::size_t index = 0; index < parts.size(); ++index) {
      // A child that gets nothing of a charge does not show it at all, as when it has no guests
      // and the charge goes by heads.
      if (parts[index] == 0) continue;
      split.children[index].charges.push_back({
          .charge_id = charge.charge_id,
          .label = charge.label,
          .kind = std::string(json::wire_name(charge.kind)),
          .basis = std::string(json::wire_name(ChargeBasis::FixedPerOrder)),
          .amount_minor = parts[index],
          .removal_requires_approval = charge.removal_requires_approval,
      });
    }
  }
  return {};
}

// The charges travel inside the opening event, so divide_charges has to run before this. The
// children share the parent's order number and are told apart by a suffix from 1 up, in the order
// of the request.
void open_children(Split& split) {
  i64 suffix = 0;
  for (const auto& child : split.children) {
    auto opened = split.head;
    opened.seating.guest_count = child.request.guest_count;
    opened.order_number_suffix = ++suffix;
    opened.charges = child.charges;
    split.events.push_back(draft(child.id, opened));
  }
}

// Divides by weight: 1000 over children of 3000 and 1000 gives 750 and 250. The carried discount
// names no line, so it applies to the child's whole bill.
void divide_over_children(Split& split, const LiveDiscount& discount) {
  const auto parts =
      allocate_proportionally(discount.amount_minor, weights_of(split.children, &Child::weight));
  for (std::size_t index = 0; index < parts.size(); ++index) {
    if (parts[index] == 0) continue;
    auto& child = split.children[index];
    // Summed up for goods_of_share, which has to add the discounts back.
    child.discounts_minor += parts[index];
    split.events.push_back(
        draft(child.id, carried_discount(discount, parts[index], std::nullopt, split.staff_id)));
  }
}

// Keeps a line's discount on that line, divided by quantity: 300 over pieces of 2 and 1 gives 200
// and 100. Each part names the line by its id on the child, so the transfer must be drafted first.
void divide_over_moves(Split& split, const LiveDiscount& discount, std::span<const MovedLine> moves) {
  const auto parts = allocate_proportionally(discount.amount_minor, weights_of(moves, &MovedLine::qty));
  for (std::size_t index = 0; index < parts.size(); ++index) {
    if (parts[index] == 0) continue;
    const auto& move = moves[index];
    split.events.push_back(
        draft(move.child_id, carried_discount(discount, parts[index], move.id_on_child, split.staff_id)));
  }
}

/// The last child to take from a line gets the line itself; the others get new lines.
MovesByParentLine move_lines(Split& split) {
  MovesByParentLine moves;
  for (auto& child : split.children) {
    for (const auto& line : child.allotment.lines) {
      // With 3 units on a line, a child taking 2 leaves 1 and gets a new line id; the next takes
      // 1, leaves 0 and keeps the original id. The events belong to the parent, whose line
      // shrinks, and must stay in this order because each states what remains after it.
      const ItemTransferredPayload transfer{
          .order_item_id = line.order_item_id,
          .to_order_id = child.id,
          .qty = line.qty,
          .line_total_minor = line.gross_minor,
          .status = line.status,
          .new_order_item_id = line.remaining_qty > 0 ? std::optional(new_id()) : std::nullopt,
          .remaining_qty = line.remaining_qty,
          .remaining_total_minor = line.remaining_gross_minor,
          .transferred_by_staff_id = split.staff_id,
      };
      split.events.push_back(draft(split.parent_id, transfer));
      const auto id_on_child = transfer.new_order_item_id.value_or(line.order_item_id);
      child.note_line(id_on_child, line.vat_bp);
      moves[line.order_item_id].push_back({child.id, id_on_child, line.qty});
    }
  }
  return moves;
}

Result<> hand_out_lines(Split& split) {
  // The lines move first, since the discounts that follow refer to where each piece went.
  auto moves = move_lines(split);
  const auto discounts = TRY(live_discounts(split.db, split.parent_id));
  for (const auto& discount : discounts) {
    if (discount.order_item_id) divide_over_moves(split, discount, moves[*discount.order_item_id]);
  }
  // Discounts on the whole bill go by the children's weights, as they have no line to follow.
  for (const auto& discount : discounts) {
    if (!discount.order_item_id) divide_over_children(split, discount);
  }
  return {};
}

/// The goods that bring a child's bill to its share, once its charges and discounts are counted.
i64 goods_of_share(const Child& child) {
  // A bill is goods minus discounts plus charges, and this solves it for the goods. A share of
  // 3000 with 500 in discounts and a charge of 300 needs goods of 3200, since 3200 - 500 + 300 is
  // 3000.
  auto goods_minor = child.allotment.amount_minor + child.discounts_minor;
  for (const auto& charge : child.charges) {
    // A charge of kind "discount" lowers the bill, so it is added back like the other discounts.
    // The amount can be read directly because divide_charges sets it on every charge it hands out.
    goods_minor += charge.kind == "discount" ? *charge.amount_minor : -*charge.amount_minor;
  }
  return goods_minor;
}

/// Gives each child one share line for each of the parent's VAT rates, so that its receipt shows the right
/// tax.
Result<> hand_out_shares(Split& split) {
  // Here even a discount on a single line is divided by share, because the lines stay with the
  // parent and the children have none to attach it to. This must finish before the loop below,
  // which needs each child's full discounts.
  const auto discounts = TRY(live_discounts(split.db, split.parent_id));
  for (const auto& discount : discounts) divide_over_children(split, discount);

  auto rates = TRY(net_by_vat_rate(split.db, split.parent_id));
  if (rates.empty()) rates.emplace_back();  // A bill of charges alone.
  const auto number = split.head.order_number;
  for (auto& child : split.children) {
    const auto goods_minor = goods_of_share(child);
    // Discounts stop at zero, so goods below them would leave a bill that is more than the share.
    if (goods_minor < std::max<i64>(child.discounts_minor, 1)) {
      // A share of 300 that carries 400 in charges would need goods of -100. The floor of 1 also
      // refuses goods of exactly 0.
      return invariant("a share that does not cover its part of the charges is not a share");
    }
    // Goods of 3200 over rates with 6000 and 2000 net become lines of 2400 and 800. A rate whose
    // part comes to 0 gets no line.
    const auto parts = allocate_proportionally(goods_minor, weights_of(rates, &NetAtRate::net_minor));
    for (std::size_t index = 0; index < parts.size(); ++index) {
      if (parts[index] == 0) continue;
      const ItemShareAddedPayload share{
          .order_item_id = new_id(),
          .brand = split.head.brand.value_or(""),
          .name = number ? fmt::format("Share of #{}", *number) : "Share of the bill",
          .amount_minor = parts[index],
          .vat_bp = rates[index].vat_bp,
      };
      child.note_line(share.order_item_id, share.vat_bp);
      split.events.push_back(draft(child.id, share));
    }
  }
  return {};
}

// Loads the terms and refuses archived customers, but drafts nothing yet: the assignment has to
// wait for the lines, and child.customer holds it until then.
Result<> look_up_customers(Split& split) {
  for (auto& child : split.children) {
    if (!child.request.customer_id) continue;
    const auto terms = TRY(load_customer_terms(split.db, *child.request.customer_id));
    if (terms.archived) return invariant("that customer is archived");
    child.customer = customer_assignment(*child.request.customer_id, terms, split.staff_id);
  }
  return {};
}

/// Comes after the lines, because an exemption restamps them.
Result<> assign_customers(Split& split) {
  // If the parent was exempt, its lines are at zero already and nothing needs restamping. The
  // customer is still assigned, just without restamped lines.
  const bool zero_rated_already = TRY(order_vat_exempt(split.db, split.parent_id));
  for (auto& child : split.children) {
    if (!child.customer) continue;
    if (child.customer->vat_exempt && !zero_rated_already)
      child.customer->restamped_lines = child.lines_if_exempt;
    split.events.push_back(draft(child.id, *child.customer));
  }
  return {};
}

Result<Drafts> split_into_orders(const Context& context, const Command& command) {
  TRY(require_permission(context, Permission::OrderWrite));
  const auto payload = TRY(decode<OrderSplitOrdersPayload>(command));
  TRY(require_splittable(context.db, payload));
  // One amount is enough to choose shares; allot_shares then refuses the request unless all the
  // children owe one.
  const bool by_shares = std::ranges::any_of(payload.children, owes_share);
  auto children = TRY(plan_children(context.db, payload, by_shares));
  auto head = TRY(inherited_head(context, payload.order_id));

  Split split{context.db, command.staff_id, payload.order_id, std::move(head), std::move(children)};
  // The steps build on each other. Charges come first because the opening events and the goods of
  // a share depend on them, and the children must be opened before lines, discounts or customers
  // are drafted on them.
  TRY(divide_charges(split, covers_of(as_claimants(payload.children))));
  TRY(look_up_customers(split));
  open_children(split);
  TRY(by_shares ? hand_out_shares(split) : hand_out_lines(split));
  TRY(assign_customers(split));

  // Drafted last and on the parent, once everything its children receive is in the list. It names
  // them in the order of the request.
  OrderSplitIntoOrdersPayload done{.split_by_staff_id = command.staff_id};
  for (const auto& child : split.children) done.child_order_ids.push_back(child.id);
  split.events.push_back(draft(payload.order_id, done));
  // The events are a member of a local, which a plain return would copy, so the move is spelled
  // out.
  return std::move(split.events);
}

}  // namespace

Routes split_routes() {
  return {route<OrderSplitOrdersPayload>(split_into_orders)};
}

}  // namespace tessaron::engine
