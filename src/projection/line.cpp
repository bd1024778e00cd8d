/*
 * Turns the events of order lines into rows of order_items, order_item_modifiers, comps and voids.
 * Each handler runs its statements in order and TRY returns the first failure, so later steps can
 * count on the earlier ones. Amounts such as line totals and VAT rates are stored as the event has
 * them, not worked out again. What a line reserves of stock is kept in step outside most handlers,
 * by the wrapper that line_projectors puts around them.
 */
#include "model/line.h"

#include "base/money.h"
#include "db/fill.h"
#include "projection/order_stock.h"
#include "projection/projector.h"
#include "projection/stored/orders.h"

namespace tessaron::projection {
namespace {

Result<> insert_line_modifiers(db::Connection& db, const Event& event, const std::string& line_id,
                               const std::vector<StampedModifier>& modifiers) {
  for (const auto& modifier : modifiers) {
    auto view = db::fill<OrderItemModifierView>(modifier);
    // A modifier stamped without a kind counts as an added one, so the stored row has a kind in
    // either case.
    view.kind = modifier.kind.value_or(ModifierKind::Add);
    TRY(db.insert(stored::order_item_modifiers,
                  {.order_item_id = line_id,
                   .stock_components = stock_components_column(modifier.stock_components),
                   .created_at = event.created_at},
                  view));
  }
  return {};
}

Result<> delete_line_modifiers(db::Connection& db, const std::string& line_id) {
  return db.run("DELETE FROM order_item_modifiers WHERE order_item_id = ?1", line_id);
}

Result<> set_line_status(db::Connection& db, const Event& event, const std::string& line_id,
                         LineStatus status) {
  return db.run("UPDATE order_items SET status = ?2, updated_at = ?3 WHERE id = ?1", line_id, status,
                event.created_at);
}

/// A line from outside the menu reaches the kitchen only when it names a station.
LineStatus first_status(const ItemAddedPayload& line) {
  // `no_kitchen` wins even when a station is named. Otherwise a line with a source and no
  // `prep_area` is NoKitchen, while a line without a source is Pending even when it names no
  // station.
  return line.no_kitchen || (line.source && !line.prep_area) ? LineStatus::NoKitchen : LineStatus::Pending;
}

Result<> item_added(db::Connection& db, const Event& event, const std::string& order_id,
                    const ItemAddedPayload& line) {
  auto row = db::fill<stored::OrderItem>(line);
  row.id = line.order_item_id;
  row.order_id = order_id;
  // A quantity in thousandths is kept as sent; without one, a `qty` of 3 is stored as 3000. The
  // product is made in 128 bits and then clamped, so a huge `qty` cannot overflow. The field is
  // set from here on, which the dereference in the last line of this function relies on.
  row.qty_milli = line.qty_milli.value_or(saturate(i128{line.qty} * milli_per_whole));
  // A basis of one is the plain case, and stored as none.
  row.price_basis = line.price_basis > 1 ? line.price_basis : std::nullopt;
  row.status = first_status(line);
  row.stock_components = stock_components_column(line.stock_components);
  row.created_at = event.created_at;
  row.updated_at = event.created_at;
  // The order's own row stays as it is: its updated_at is of the row, as for every other change to a line,
  // and leaving it saves each line's commit a page.
  TRY(db.insert(stored::order_items, row));
  // The modifiers go in before the stock is reserved: for a `qty` too large to count in
  // thousandths, reserve_added_line reads the line's holding back from the stored rows.
  TRY(insert_line_modifiers(db, event, line.order_item_id, line.modifiers));
  return reserve_added_line(db, event, order_id, line, *row.qty_milli);
}

Result<> item_removed(db::Connection& db, const Event& /*event*/, const std::string& /*order_id*/,
                      const ItemRemovedPayload& line) {
  // What hangs on the line goes before the line itself. The stock it held can still be let go
  // afterwards, because reserving_stock has read the holding before this handler runs.
  TRY(db.run("DELETE FROM discounts WHERE order_item_id = ?1", line.order_item_id));
  TRY(delete_line_modifiers(db, line.order_item_id));
  return db.run("DELETE FROM order_items WHERE id = ?1", line.order_item_id);
}

Result<> item_qty_changed(db::Connection& db, const Event& event, const ItemQtyChangedPayload& line) {
  // Without a quantity in thousandths the figure is made anew from `qty`, so a line that held 1500
  // and is changed to a `qty` of 2 ends at 2000 and keeps nothing of the old fraction.
  return db.run(R"(
      UPDATE order_items SET qty = ?2, qty_milli = COALESCE(?3, ?2 * 1000), line_total_minor = ?4, updated_at = ?5
      WHERE id = ?1)",
                line.order_item_id, line.qty, line.qty_milli, line.line_total_minor, event.created_at);
}

Result<> item_modifiers_changed(db::Connection& db, const Event& event,
                                const ItemModifiersChangedPayload& line) {
  // The event carries the full new set, not a difference: the old rows all go, an empty list
  // leaves the line without modifiers, and a modifier that was kept gets this event's time as its
  // `created_at`.
  TRY(delete_line_modifiers(db, line.order_item_id));
  TRY(insert_line_modifiers(db, event, line.order_item_id, line.modifiers));
  // Without a VAT stamp both rates stay as they were; with one they change together.
  if (line.vat) {
    TRY(db.run("UPDATE order_items SET vat_bp = ?2, vat_bp_natural = ?3 WHERE id = ?1", line.order_item_id,
               line.vat->vat_bp, line.vat->vat_bp_natural));
  }
  return db.run(
      "UPDATE order_items SET line_total_minor = ?2, to_go = COALESCE(?3, to_go), updated_at = ?4 WHERE id = ?1",
      line.order_item_id, line.line_total_minor, line.to_go, event.created_at);
}

/// A cleared note is kept as the empty text, as every device of the venue stores it.
Result<> item_note_changed(db::Connection& db, const Event& event, const ItemNoteChangedPayload& line) {
  return db.run("UPDATE order_items SET note = ?2, updated_at = ?3 WHERE id = ?1", line.order_item_id,
                line.note, event.created_at);
}

/// The row of a line that `staff_id` took off the bill under `permission`, a comp's or a void's.
template <class Payload>
stored::LineTakenOff taken_off(const Event& event, const Payload& payload, std::string id,
                               const std::string& staff_id, Permission permission) {
  auto row = db::fill<stored::LineTakenOff>(payload);
  // The caller passes the id because each payload names it differently, `comp_id` or `void_id`.
  row.id = std::move(id);
  stored::approve(row, staff_id, permission);
  row.created_at = event.created_at;
  return row;
}

Result<> item_comped(db::Connection& db, const Event& event, const ItemCompedPayload& comp) {
  TRY(set_line_status(db, event, comp.order_item_id, LineStatus::Comped));
  return db.insert(stored::comps,
                   taken_off(event, comp, comp.comp_id, comp.comped_by_staff_id, Permission::OrderComp));
}

Result<> item_voided(db::Connection& db, const Event& event, const ItemVoidedPayload& voided) {
  TRY(set_line_status(db, event, voided.order_item_id, LineStatus::Voided));
  // Only a dish that was made takes its goods off the shelf here. What the line reserved is seen
  // to by the wrapper, made or not.
  if (voided.made) TRY(waste_voided_line(db, event, voided));
  return db.insert(
      stored::voids, {.was_fired = voided.was_fired},
      taken_off(event, voided, voided.void_id, voided.voided_by_staff_id, Permission::OrderVoid));
}

}  // namespace

// An edit is wrapped so that the line's holding is read before and after it and the difference
// moved. item_added is not, since it reserves for itself through reserve_added_line and wrapping
// it would count the line twice. A note changes no quantity, so its handler goes bare as well.
Projectors line_projectors() {
  return {
      on(item_added),
      reserving_stock(on(item_removed)),
      reserving_stock(on(item_qty_changed)),
      reserving_stock(on(item_modifiers_changed)),
      reserving_stock(on(item_comped)),
      reserving_stock(on(item_voided)),
      on(item_note_changed),
  };
}

}  // namespace tessaron::projection
