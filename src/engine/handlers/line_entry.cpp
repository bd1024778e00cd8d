// The two ways a till makes a line: from the menu, and out of another line.
#include "base/ids.h"
#include "base/money.h"
#include "config/tax.h"
#include "config/venue_settings.h"
#include "engine/core/approvals.h"
#include "engine/core/guards.h"
#include "engine/core/handler.h"
#include "engine/core/limits.h"
#include "engine/order/editable_line.h"
#include "engine/order/line_arithmetic.h"
#include "engine/order/menu_line.h"
#include "engine/stock/stock_stamps.h"

namespace tessaron::engine {
namespace {

/// The price on a weight label replaces the computed total, at a venue that trusts its labels.
Result<i64> accept_label_price(db::Connection& db, bool by_measure, i64 label_price_minor) {
  // What can be refused from the arguments alone is refused before the venue's setting is read.
  if (!by_measure) return invariant("only an item sold by weight or measure can carry a label price");
  if (label_price_minor < 1) return invariant("a label price must be positive");
  if (!TRY(config::read(db, settings::label_price_wins))) {
    return forbidden("this venue prices weight labels from the catalog, not from the label");
  }
  // The label's figure does not pass through line_total_minor, so the ceiling on amounts is
  // applied here. Exactly max_amount_minor is still accepted.
  if (label_price_minor > max_amount_minor) return refuse_line_total_overflow();
  return label_price_minor;
}

/// A new line with its amount, its modifiers and what they come to, once the till's figures prove right.
Result<ItemAddedPayload> priced_line(db::Connection& db, const CatalogLine& menu,
                                     const ItemAddPayload& sent) {
  const auto& item = menu.item;
  // Sold out and a differing price both answer stale, not invariant: the till's request disagrees
  // with the menu as it is now.
  if (!item.in_stock) return stale("{} is sold out", menu.id);
  // The price sent is a claim to be compared. A difference is refused instead of being quietly
  // replaced by the menu's price.
  if (sent.unit_price_minor != menu.price_minor()) {
    return stale("price mismatch for {}: sent {}, menu says {}", menu.id, sent.unit_price_minor,
                 menu.price_minor());
  }

  const bool by_measure = item.measure.has_value();
  // A counted item always computes with a basis of 1, whatever the catalog holds for it. The
  // payload below records a basis only if it is above 1.
  const auto basis = by_measure ? item.price_basis : 1;
  const auto delta_minor = TRY(check_line_modifiers(menu, sent.unit_price_minor, sent.modifiers));
  const auto qty_milli = TRY(normalize_line_qty(by_measure, sent.qty, sent.qty_milli));
  // Computed even when a label price is sent, so a quantity or total that is refused here is
  // refused with a label as well.
  auto total_minor = TRY(line_total_minor(sent.unit_price_minor, delta_minor, qty_milli, basis));
  if (sent.label_price_minor) total_minor = TRY(accept_label_price(db, by_measure, *sent.label_price_minor));
  auto modifiers = TRY(stamp_line_modifiers(db, menu, sent.modifiers));
  auto stock_components = TRY(stamp_line_stock_components(db, sent.brand, menu.id, item.stock_components));

  // Daypart, take-away flag and VAT are still missing. They depend on the clock and on the order,
  // and add_item sets them.
  return ItemAddedPayload{
      .order_item_id = new_id(),
      .catalog_item_id = menu.id,
      .brand = sent.brand,
      .name = item.name,
      .name_i18n = item.name_json,
      .qty = sent.qty,
      .qty_milli = by_measure ? std::optional(qty_milli) : std::nullopt,
      .measure = item.measure,
      .price_basis = basis > 1 ? std::optional(basis) : std::nullopt,
      .unit_price_minor = sent.unit_price_minor,
      .modifiers = std::move(modifiers),
      .line_total_minor = total_minor,
      .label_price_minor = sent.label_price_minor,
      .course = sent.course,
      .seat = sent.seat,
      .note = sent.note,
      .no_kitchen = item.has_packaging_class,
      .stock_components = std::move(stock_components),
  };
}

/// Adds a catalog item to an order, with everything the line needs stamped as it stands now.
Result<Drafts> add_item(const Context& context, const Command& command) {
  auto& db = context.db;
  const auto [payload, order] = TRY(admit_line_on_open_order<ItemAddPayload>(context, command));
  // Checks are shares of a fixed total, which another line would move.
  TRY(require_no_checks(db, payload.order_id));
  if (payload.unit_price_minor < 0) return invariant("amounts must be non-negative");
  if (payload.qty < 1) return invariant("qty must be at least 1");

  // The menu is read through the price list the order carries, not through the one that a new
  // order would get at this moment.
  const auto menu =
      TRY(catalog_line_on_price_list(db, order.price_list_id, payload.brand, payload.catalog_item_id));
  auto line = TRY(priced_line(db, menu, payload));
  // Taken from the time of adding, so lines of one order can carry different dayparts.
  line.daypart = TRY(config::current_daypart(db, context.now));
  // An order that leaves the premises makes the line take-away even if the till sent false.
  line.to_go = payload.to_go.value_or(false) || order.leaves_premises;
  // Has to follow the flag above, because the rate depends on it.
  line.vat_bp = TRY(config::venue_tax_rates(db, menu.item.tax_rate, line.to_go));
  // The exempt order is charged nothing, but the rate that would have applied is kept. A rate of
  // 1900 ends as vat_bp_natural 1900 and vat_bp 0.
  if (order.vat_exempt) line.vat_bp_natural = std::exchange(line.vat_bp, 0);
  return drafts(payload.order_id, line);
}

// Copies the modifiers as they were stamped on the line, without going back to the menu.
Result<std::vector<StampedModifier>> copy_of_modifiers(db::Connection& db, std::string_view line_id) {
  auto modifiers = TRY(db.select<StampedModifier>(
      "FROM order_item_modifiers WHERE order_item_id = ?1 ORDER BY created_at, id", line_id));
  // The ids that were read belong to the first line's modifiers, so each copy gets one of its own.
  for (auto& modifier : modifiers) modifier.id = new_id();
  return modifiers;
}

/// A new line of the same goods, sold and prepared the same way, that still lacks its pieces and modifiers.
Result<ItemAddedPayload> sibling_of(db::Connection& db, std::string_view line_id) {
  // Price, VAT and daypart come from the stored line, so splitting does not re-price the goods.
  // Whether the line skips the kitchen is read from its status. Measure and price basis are left
  // out, as split_item refuses a line sold by measure before it calls this.
  auto sibling = TRY(db.one<ItemAddedPayload>(R"(
      SELECT catalog_item_id, brand, name, COALESCE(name_i18n, '{}') AS name_i18n, unit_price_minor, daypart,
             course, seat, to_go, source, status = 'no_kitchen' AS no_kitchen, vat_bp, vat_bp_natural,
             prep_area, stock_components
      FROM order_items WHERE id = ?1)",
                                              line_id));
  sibling.order_item_id = new_id();
  return sibling;
}

/// Takes some pieces off a line into a line of their own, which may get other modifiers and a note.
Result<Drafts> split_item(const Context& context, const Command& command) {
  auto& db = context.db;
  TRY(require_permission(context, Permission::OrderWrite));
  const auto payload = TRY(decode<ItemSplitPayload>(command));
  const auto line = TRY(load_editable_line(db, payload.order_item_id));
  if (!line.unseen_by_kitchen()) {
    return illegal_state("item is {}, only a line the kitchen has not seen can be split",
                         json::wire_name<LineStatus>(line.status));
  }
  if (line.measure) {
    return invariant(
        "a line sold by weight or measure cannot be split; weigh the second part as its own line");
  }
  // Both lines must keep at least one piece. A line of 3 can give up 1 or 2, and a line of 1
  // cannot be split.
  if (payload.qty < 1 || payload.qty >= line.qty) {
    return invariant("qty to split off must be between 1 and {}", line.qty - 1);
  }

  auto part = TRY(sibling_of(db, line.id));
  auto part_delta_minor = line.modifier_delta_minor;
  // A list that was sent replaces the modifiers, even if it is empty. An absent one keeps them,
  // with the delta taken from the line above.
  if (payload.modifiers) {
    const auto menu = TRY(catalog_line_for_item(db, line.order_id, line.brand, line.catalog_item_id));
    part_delta_minor = TRY(check_line_modifiers(menu, line.unit_price_minor, *payload.modifiers));
    part.modifiers = TRY(stamp_line_modifiers(db, menu, *payload.modifiers));
  } else {
    part.modifiers = TRY(copy_of_modifiers(db, line.id));
  }

  // Counted goods have a basis of 1, and pieces are turned into thousandths first: 2 pieces go in
  // as 2 × milli_per_whole.
  const auto total_of = [&](i64 pieces, i64 delta_minor) {
    return line_total_minor(line.unit_price_minor, delta_minor, pieces * milli_per_whole, 1);
  };
  part.qty = payload.qty;
  part.note = payload.note;
  part.line_total_minor = TRY(total_of(part.qty, part_delta_minor));

  ItemQtyChangedPayload rest{.order_item_id = line.id, .qty = line.qty - part.qty};
  // The rest keeps the old modifier delta even when the part got a new one. Of 5 pieces with 2
  // split off, 3 remain at the old terms.
  rest.line_total_minor = TRY(total_of(rest.qty, line.modifier_delta_minor));
  // The discounts stay with the first line, so they are checked against its smaller total.
  TRY(require_discounts_within(db, line, rest.line_total_minor));
  // Both drafts are returned together, so the pieces taken off one line and those on the new one
  // go in the same answer.
  return drafts(line.order_id, rest, part);
}

}  // namespace

Routes line_entry_routes() {
  // Kiosks can add lines, but the split names no senders and keeps the default of route.
  return {route<ItemAddPayload>(add_item, from::terminals | from::kiosks),
          route<ItemSplitPayload>(split_item)};
}

}  // namespace tessaron::engine
