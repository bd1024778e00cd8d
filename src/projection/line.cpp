#include "model/line.h"

#include "base/money.h"
#include "projection/order_stock.h"
#include "projection/projector.h"
#include "projection/stored/approval.h"
#include "projection/stored/orders.h"

namespace tessaron::projection {
namespace {

Result<> insert_line_modifiers(db::Connection& db, const Event& event, const std::string& line_id,
                               const std::vector<StampedModifier>& modifiers) {
  for (const auto& modifier : modifiers) {
    TRY(db.insert(stored::order_item_modifiers,
                  {.id = modifier.id,
                   .order_item_id = line_id,
                   .modifier_group_id = modifier.group_id,
                   .modifier_id = modifier.modifier_id,
                   .name = modifier.name,
                   .price_delta_minor = modifier.price_delta_minor,
                   .kind = modifier.kind.value_or("add"),
                   .stock_components = stock_components_column(modifier.stock_components),
                   .created_at = event.created_at}));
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

Result<> touch_order(db::Connection& db, const Event& event, const std::string& order_id) {
  return db.run("UPDATE orders SET updated_at = ?2 WHERE id = ?1", order_id, event.created_at);
}

/// A line from outside the menu reaches the kitchen only when it names a station.
LineStatus first_status(const ItemAddedPayload& line) {
  return line.no_kitchen || (line.source && !line.prep_area) ? LineStatus::NoKitchen : LineStatus::Pending;
}

Result<> item_added(db::Connection& db, const Event& event, const std::string& order_id,
                    const ItemAddedPayload& line) {
  // A basis of one is the plain case, and stored as none.
  const auto price_basis = line.price_basis > 1 ? line.price_basis : std::nullopt;
  TRY(db.insert(stored::order_items,
                {.id = line.order_item_id,
                 .order_id = order_id,
                 .catalog_item_id = line.catalog_item_id,
                 .brand = line.brand,
                 .name = line.name,
                 .name_i18n = line.name_i18n,
                 .qty = line.qty,
                 .qty_milli = line.qty_milli.value_or(saturate(i128{line.qty} * milli_per_whole)),
                 .measure = line.measure,
                 .price_basis = price_basis,
                 .unit_price_minor = line.unit_price_minor,
                 .line_total_minor = line.line_total_minor,
                 .daypart = line.daypart,
                 .course = line.course,
                 .seat = line.seat,
                 .status = first_status(line),
                 .note = line.note,
                 .to_go = line.to_go,
                 .source = line.source,
                 .prep_area = line.prep_area,
                 .vat_bp = line.vat_bp,
                 .vat_bp_natural = line.vat_bp_natural,
                 .stock_components = stock_components_column(line.stock_components),
                 .external_id = line.external_id,
                 .created_at = event.created_at,
                 .updated_at = event.created_at}));
  TRY(insert_line_modifiers(db, event, line.order_item_id, line.modifiers));
  return touch_order(db, event, order_id);
}

Result<> item_removed(db::Connection& db, const Event& event, const std::string& order_id,
                      const ItemRemovedPayload& line) {
  TRY(db.run("DELETE FROM discounts WHERE order_item_id = ?1", line.order_item_id));
  TRY(delete_line_modifiers(db, line.order_item_id));
  TRY(db.run("DELETE FROM order_items WHERE id = ?1", line.order_item_id));
  return touch_order(db, event, order_id);
}

Result<> item_qty_changed(db::Connection& db, const Event& event, const ItemQtyChangedPayload& line) {
  return db.run(R"(
      UPDATE order_items SET qty = ?2, qty_milli = COALESCE(?3, ?2 * 1000), line_total_minor = ?4, updated_at = ?5
      WHERE id = ?1)",
                line.order_item_id, line.qty, line.qty_milli, line.line_total_minor, event.created_at);
}

Result<> item_modifiers_changed(db::Connection& db, const Event& event,
                                const ItemModifiersChangedPayload& line) {
  TRY(delete_line_modifiers(db, line.order_item_id));
  TRY(insert_line_modifiers(db, event, line.order_item_id, line.modifiers));
  if (line.vat) {
    TRY(db.run("UPDATE order_items SET vat_bp = ?2, vat_bp_natural = ?3 WHERE id = ?1", line.order_item_id,
               line.vat->vat_bp, line.vat->vat_bp_natural));
  }
  return db.run(
      "UPDATE order_items SET line_total_minor = ?2, to_go = COALESCE(?3, to_go), updated_at = ?4 WHERE id = ?1",
      line.order_item_id, line.line_total_minor, line.to_go, event.created_at);
}

Result<> item_note_changed(db::Connection& db, const Event& event, const ItemNoteChangedPayload& line) {
  return db.run("UPDATE order_items SET note = ?2, updated_at = ?3 WHERE id = ?1", line.order_item_id,
                line.note, event.created_at);
}

Result<> item_comped(db::Connection& db, const Event& event, const ItemCompedPayload& comp) {
  TRY(set_line_status(db, event, comp.order_item_id, LineStatus::Comped));
  return db.insert(stored::comps,
                   {.id = comp.comp_id,
                    .order_item_id = comp.order_item_id,
                    .amount_minor = comp.amount_minor,
                    .reason = comp.reason,
                    .staff_id = comp.comped_by_staff_id,
                    .approved_by_staff_id = comp.approved_by_staff_id,
                    .approved_permission = stored::approved_under(comp.approved_by_staff_id, "order.comp"),
                    .created_at = event.created_at});
}

Result<> item_voided(db::Connection& db, const Event& event, const ItemVoidedPayload& voided) {
  TRY(set_line_status(db, event, voided.order_item_id, LineStatus::Voided));
  if (voided.made) TRY(waste_voided_line(db, event, voided));
  return db.insert(stored::voids,
                   {.id = voided.void_id,
                    .order_item_id = voided.order_item_id,
                    .amount_minor = voided.amount_minor,
                    .reason = voided.reason,
                    .staff_id = voided.voided_by_staff_id,
                    .approved_by_staff_id = voided.approved_by_staff_id,
                    .approved_permission = stored::approved_under(voided.approved_by_staff_id, "order.void"),
                    .was_fired = voided.was_fired,
                    .created_at = event.created_at});
}

}  // namespace

Projectors line_projectors() {
  return {
      reserving_stock(on(item_added)),
      reserving_stock(on(item_removed)),
      reserving_stock(on(item_qty_changed)),
      reserving_stock(on(item_modifiers_changed)),
      reserving_stock(on(item_comped)),
      reserving_stock(on(item_voided)),
      on(item_note_changed),
  };
}

}  // namespace tessaron::projection
