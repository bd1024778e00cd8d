// Changing a line while the kitchen has not seen it. Afterwards it can only be discounted, comped or voided.
#include "config/tax.h"
#include "db/fill.h"
#include "engine/core/approvals.h"
#include "engine/core/guards.h"
#include "engine/core/handler.h"
#include "engine/order/editable_line.h"
#include "engine/order/line_arithmetic.h"
#include "engine/order/menu_line.h"

namespace tessaron::engine {
namespace {

/// `rule` ends the refusal of a line that the kitchen has seen.
Result<EditableLine> load_unseen_line(db::Connection& db, std::string_view line_id, std::string_view rule) {
  auto line = TRY(load_editable_line(db, line_id));
  // The line's status and the caller's rule make up one message, so `rule` has to read on after a
  // comma.
  if (!line.unseen_by_kitchen())
    return illegal_state("item is {}, {}", json::wire_name<LineStatus>(line.status), rule);
  return line;
}

// Nothing is asked about the amount or a second person. It is enough that the kitchen has not seen
// the line.
Result<Drafts> remove_item(const Context& context, const Command& command) {
  TRY(require_permission(context, Permission::OrderWrite));
  const auto payload = TRY(decode<ItemRemovePayload>(command));
  const auto line =
      TRY(load_unseen_line(context.db, payload.order_item_id,
                           "only a line the kitchen has not seen can be removed; void it instead"));
  // The filled payload is completed by hand where the line uses another name: its id becomes
  // order_item_id, and its line_total_minor becomes the amount removed.
  auto removed = db::fill<ItemRemovedPayload>(line);
  removed.order_item_id = line.id;
  removed.amount_minor = line.line_total_minor;
  removed.removed_by_staff_id = command.staff_id;
  return drafts(line.order_id, removed);
}

Result<Drafts> change_item_qty(const Context& context, const Command& command) {
  TRY(require_permission(context, Permission::OrderWrite));
  const auto payload = TRY(decode<ItemSetQtyPayload>(command));
  const auto line = TRY(
      load_unseen_line(context.db, payload.order_item_id, "qty is editable until the kitchen sees the line"));
  // Whether the line goes by measure is read from the stored line. The payload supplies the
  // figures but cannot change how the line is sold.
  const auto qty_milli = TRY(normalize_line_qty(line.measure.has_value(), payload.qty, payload.qty_milli));
  const auto total_minor =
      TRY(line_total_minor(line.unit_price_minor, line.modifier_delta_minor, qty_milli, line.price_basis));
  // A smaller quantity lowers the total, so the discounts on the line are checked against the new
  // one.
  TRY(require_discounts_within(context.db, line, total_minor));

  // The normalized qty_milli always enters the total, but the event carries it for a measured line
  // only. A counted line is described by qty alone.
  const ItemQtyChangedPayload changed{
      .order_item_id = line.id,
      .qty = payload.qty,
      .qty_milli = line.measure ? std::optional(qty_milli) : std::nullopt,
      .line_total_minor = total_minor,
  };
  return drafts(line.order_id, changed);
}

/// Take-away is taxed at a rate of its own, so a line whose flag changes is stamped again.
Result<std::optional<LineVat>> vat_for_packing(db::Connection& db, const EditableLine& line,
                                               const CatalogLine& menu, std::optional<bool> to_go) {
  // The stored flag is compared so that an unchanged or absent one answers nothing, and the line's
  // VAT stamp is then left as it is.
  const auto was_to_go = TRY(db.one<bool>("SELECT to_go FROM order_items WHERE id = ?1", line.id));
  if (!to_go || *to_go == was_to_go) return std::nullopt;

  LineVat vat{.vat_bp = TRY(config::venue_tax_rates(db, menu.item.tax_rate, *to_go))};
  // On an exempt order the rate moves to vat_bp_natural and the rate charged becomes zero. A rate
  // of 700 ends as vat_bp_natural 700 and vat_bp 0.
  if (TRY(order_vat_exempt(db, line.order_id))) vat.vat_bp_natural = std::exchange(vat.vat_bp, 0);
  return vat;
}

/// Replaces a line's modifiers and, since the till edits them on one sheet, its note and take-away flag.
Result<Drafts> change_item_modifiers(const Context& context, const Command& command) {
  auto& db = context.db;
  TRY(require_permission(context, Permission::OrderWrite));
  const auto payload = TRY(decode<ItemSetModifiersPayload>(command));
  const auto line = TRY(
      load_unseen_line(db, payload.order_item_id,
                       "only a line the kitchen has not seen can be changed; void it and re-add it instead"));
  // Looked up for the line's own order, brand and item. It serves the modifier check and the
  // stamps, and later the tax rate.
  const auto menu = TRY(catalog_line_for_item(db, line.order_id, line.brand, line.catalog_item_id));
  // The new modifiers are checked against the unit price stamped on the line. Their delta takes
  // the place of the old one in the total, while the quantity stays.
  const auto delta_minor = TRY(check_line_modifiers(menu, line.unit_price_minor, payload.modifiers));
  const auto total_minor =
      TRY(line_total_minor(line.unit_price_minor, delta_minor, line.qty_milli, line.price_basis));
  TRY(require_discounts_within(db, line, total_minor));

  // On an order that leaves the premises this overrides the flag that was sent. Elsewhere an
  // absent flag stays absent and changes nothing.
  const bool always_to_go = TRY(order_leaves_premises(db, line.order_id));
  auto modifiers = TRY(stamp_line_modifiers(db, menu, payload.modifiers));
  ItemModifiersChangedPayload changed{
      .order_item_id = line.id,
      .modifiers = std::move(modifiers),
      .line_total_minor = total_minor,
      .to_go = always_to_go ? true : payload.to_go,
  };
  // Has to follow the flag above, since it compares the flag that will be recorded and not the one
  // in the payload.
  changed.vat = TRY(vat_for_packing(db, line, menu, changed.to_go));
  const auto note = payload.note.value_or("");
  // Both notes have the same fallback when absent, so a second event is drafted only if they
  // differ. A sheet sent without a note thus replaces the one on the line.
  if (note == line.note.value_or("")) return drafts(line.order_id, changed);
  return drafts(line.order_id, changed, ItemNoteChangedPayload{.order_item_id = line.id, .note = note});
}

Result<Drafts> change_item_note(const Context& context, const Command& command) {
  TRY(require_permission(context, Permission::OrderWrite));
  const auto payload = TRY(decode<ItemNotePayload>(command));
  const auto line = TRY(load_unseen_line(context.db, payload.order_item_id,
                                         "notes are editable until the kitchen sees the line"));
  // The note is recorded as sent. The line is loaded for its order id and for the check that the
  // kitchen has not seen it.
  return drafts(line.order_id, ItemNoteChangedPayload{.order_item_id = line.id, .note = payload.note});
}

}  // namespace

Routes line_edit_routes() {
  // Kiosks may remove a line and change its quantity. The other two routes name no senders and
  // keep the default of route.
  return {
      route<ItemRemovePayload>(remove_item, from::terminals | from::kiosks),
      route<ItemSetQtyPayload>(change_item_qty, from::terminals | from::kiosks),
      route<ItemSetModifiersPayload>(change_item_modifiers),
      route<ItemNotePayload>(change_item_note),
  };
}

}  // namespace tessaron::engine
