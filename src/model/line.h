/*
 * Defines how an order line is entered, changed and ended. `item.add` names a menu item, and
 * `item.added` answers with a line id and a full stamp of name, price, VAT and stock. The later
 * commands name the line by that id. The events carry finished values such as the new line total,
 * so a reader stores them instead of calculating again. Amounts of money are whole minor units,
 * and weighed amounts are thousandths.
 */
#pragma once

#include "model/envelope.h"
#include "model/sale.h"
#include "model/stock_component.h"

/// The lines of an order: the commands that enter and change them, and the events that record it.
namespace tessaron {

/// The `source` of a line that stands for a child order's share of a split bill.
inline constexpr std::string_view share_line_source = "share";

// Commands

struct ItemModifier {
  RECORD(ItemModifier, strict, sparse, "An option chosen for a line, as the till sends it.");
  FIELD(std::string, group_id);
  FIELD(std::string, modifier_id);
  FIELD(std::string, name);
  // An option of 150 on a line of three pieces adds 450 to the line.
  FIELD(i64, price_delta_minor, "For one of the line; it must equal the menu's.");
  // Text, not a ModifierKind: the till's word is checked by the handler, which names what it refused.
  FIELD(std::optional<std::string>, kind,
        "\"add\" (the default), or \"remove\" for an option the item comes with.");
};

// Three coffees are `qty` 3 without `qty_milli`; 1.25 kg of cheese is `qty` 1 with `qty_milli`
// 1250.
struct ItemAddPayload {
  static constexpr std::string_view type = "item.add";
  RECORD(ItemAddPayload, strict, sparse);
  FIELD(std::string, order_id);
  FIELD(std::string, catalog_item_id);
  FIELD(std::string, brand);
  FIELD(i64, qty, "Pieces; 1 for an item sold by weight or measure.");
  FIELD(std::optional<i64>, qty_milli, "The amount of an item sold by weight or measure.");
  // Sent for comparison, so a till that shows an outdated menu is noticed and the guest is not
  // charged a price nobody saw.
  FIELD(i64, unit_price_minor, "The price the till showed; it must equal the menu's.");
  FIELD(std::optional<i64>, label_price_minor, "The price printed on a scanned weight label.");
  FIELD(std::vector<ItemModifier>, modifiers, defaulted);
  FIELD(std::optional<i64>, course);
  FIELD(std::optional<i64>, seat);
  FIELD(std::optional<std::string>, note);
  FIELD(std::optional<bool>, to_go);
};

struct ItemSetQtyPayload {
  static constexpr std::string_view type = "item.set_qty";
  RECORD(ItemSetQtyPayload, strict, sparse);
  FIELD(std::string, order_item_id);
  FIELD(i64, qty);
  FIELD(std::optional<i64>, qty_milli);
};

// Replaces the options and the note together. To add C to a line that has A and B, send all three:
// C alone drops the others. An edit that touches just the options must send the present note
// again, or it is lost.
struct ItemSetModifiersPayload {
  static constexpr std::string_view type = "item.set_modifiers";
  RECORD(ItemSetModifiersPayload, strict, sparse);
  FIELD(std::string, order_item_id);
  FIELD(std::vector<ItemModifier>, modifiers, defaulted, "The whole new set.");
  FIELD(std::optional<std::string>, note, "Leaving it out clears the line's note.");
  FIELD(std::optional<bool>, to_go);
};

struct ItemNotePayload {
  static constexpr std::string_view type = "item.note";
  RECORD(ItemNotePayload, strict);
  FIELD(std::string, order_item_id);
  FIELD(std::string, note, defaulted, "Leaving it out, or the empty text, clears it.");
};

// Splitting 2 off a line of 5 leaves 3 on the old line. The new line can get its own options and
// note, for one guest who wants the dish different.
struct ItemSplitPayload {
  static constexpr std::string_view type = "item.split";
  RECORD(ItemSplitPayload, strict, sparse, "Takes some pieces of a line off into a line of their own.");
  FIELD(std::string, order_item_id);
  FIELD(i64, qty, "The pieces that go to the new line.");
  FIELD(std::optional<std::string>, note, "The new line's.");
  // An absent list copies the old line's options, while an empty one says that the new line has
  // none. A reader must not treat the two alike.
  FIELD(std::optional<std::vector<ItemModifier>>, modifiers,
        "The new line's; absent, it keeps the old line's.");
};

// Takes neither reason nor approval, unlike `item.comp` and `item.void`.
struct ItemRemovePayload {
  static constexpr std::string_view type = "item.remove";
  RECORD(ItemRemovePayload, strict);
  FIELD(std::string, order_item_id);
};

struct ItemCompPayload {
  static constexpr std::string_view type = "item.comp";
  RECORD(ItemCompPayload, strict, sparse);
  FIELD(std::string, order_item_id);
  FIELD(std::string, reason);
  FIELD(std::optional<Approval>, approval);
};

struct ItemVoidPayload {
  static constexpr std::string_view type = "item.void";
  RECORD(ItemVoidPayload, strict, sparse);
  FIELD(std::string, order_item_id);
  FIELD(std::string, reason);
  FIELD(std::optional<Approval>, approval);
  // Being fired does not prove that the dish was made, so staff have to say it. The answer decides
  // whether the stock counts as waste.
  FIELD(std::optional<bool>, made, "The kitchen had already made it; counts only for a fired line.");
};

struct ExternalItemInput {
  RECORD(ExternalItemInput, sparse, "A line of a ticket from outside the catalog.");
  FIELD(std::string, sku);
  FIELD(std::string, name);
  // JSON inside a JSON string: the outer read yields text such as {"en":"Tea"}, which has to be
  // parsed once more.
  FIELD(std::optional<std::string>, name_i18n, "The JSON text of an object from language to name.");
  FIELD(i64, qty);
  FIELD(i64, unit_price_minor);
  FIELD(std::optional<i64>, vat_bp, "Absent: the venue's rate.");
  FIELD(std::optional<i64>, minimum_age);
  FIELD(std::optional<std::string>, prep_area, "The station it fires to; absent, it makes no ticket.");
  FIELD(std::optional<std::string>, note);
};

// Events

struct StampedModifier {
  RECORD(StampedModifier, sparse, "An option as it was sold, so that a ticket prints from the line alone.");
  FIELD(std::string, id);
  // The stored column has a longer name than the field, so the two must be mapped here or the
  // column is not found.
  FIELD(std::string, group_id, column("modifier_group_id"));
  FIELD(std::string, modifier_id);
  FIELD(std::string, name);
  FIELD(i64, price_delta_minor);
  // The enum can be used here because the handler has already checked the till's word by the time
  // the event is written.
  FIELD(std::optional<ModifierKind>, kind, "\"add\" (the default) or \"remove\".");
  FIELD(std::vector<StampedStockComponent>, stock_components, defaulted, omit_empty, lenient_column);
};

struct ItemAddedPayload {
  static constexpr std::string_view type = "item.added";
  RECORD(ItemAddedPayload, sparse, "A line joined an order, stamped with all it needs from then on.");
  FIELD(std::string, order_item_id);
  FIELD(std::optional<std::string>, external_id, "The line's id on a delivery platform.");
  FIELD(std::string, catalog_item_id);
  FIELD(std::string, brand);
  FIELD(std::string, name);
  FIELD(std::string, name_i18n, "The JSON text of every translation; a kitchen ticket picks its own.");
  FIELD(i64, qty);
  FIELD(std::optional<i64>, qty_milli, "Thousandths of `measure`; absent on a line sold by the piece.");
  FIELD(std::optional<std::string>, measure);
  // With `measure` in grams, a basis of 100 and a unit price of 500, a `qty_milli` of 250000 is
  // 250 g, or 2.5 times the basis, and costs 1250. Leaving the basis out of the sum would charge a
  // hundred times too much.
  FIELD(std::optional<i64>, price_basis, "How many units of `measure` the unit price buys; absent means 1.");
  FIELD(i64, unit_price_minor);
  FIELD(std::vector<StampedModifier>, modifiers);
  // The total at the time of adding. `item.qty_changed` and `item.modifiers_changed` each bring a
  // new one that takes its place.
  FIELD(i64, line_total_minor);
  FIELD(std::optional<i64>, label_price_minor);
  FIELD(std::optional<std::string>, daypart);
  FIELD(std::optional<i64>, course);
  FIELD(std::optional<i64>, seat);
  FIELD(std::optional<std::string>, note);
  // Written even when false, whereas `no_kitchen` below is left out then. Either key reads as
  // false when it is missing.
  FIELD(bool, to_go, defaulted);
  FIELD(std::optional<std::string>, source, "\"external_qr\" or \"gs1\" for a scan; absent for a menu line.");
  FIELD(std::optional<std::string>, external_ref, "The outside ticket it came from.");
  FIELD(bool, no_kitchen, defaulted, omit_empty);
  FIELD(std::optional<i64>, vat_bp, "Absent means the venue's rate, which is not the same as 0.");
  // A line at 900 under an exemption holds 0 in `vat_bp` and 900 here, so the rate can be put back
  // when the exemption ends.
  FIELD(std::optional<i64>, vat_bp_natural, "The line's own rate while an exemption holds `vatBp` at 0.");
  // The rule needs both fields: a menu line has no `source`, so a missing station does not keep it
  // from the kitchen.
  FIELD(std::optional<std::string>, prep_area, "A line with a `source` and none of this makes no ticket.");
  FIELD(std::vector<StampedStockComponent>, stock_components, defaulted, omit_empty, lenient_column);
};

struct ItemRemovedPayload {
  static constexpr std::string_view type = "item.removed";
  RECORD(ItemRemovedPayload, sparse, "The line's row goes, so only this event says what it was.");
  FIELD(std::string, order_item_id);
  FIELD(std::string, name);
  FIELD(i64, qty);
  FIELD(std::optional<i64>, qty_milli);
  FIELD(std::optional<std::string>, measure);
  // The value that left the order; it cannot be looked up later, because the row is gone.
  FIELD(i64, amount_minor);
  FIELD(std::string, removed_by_staff_id);
};

struct ItemQtyChangedPayload {
  static constexpr std::string_view type = "item.qty_changed";
  RECORD(ItemQtyChangedPayload, sparse);
  FIELD(std::string, order_item_id);
  FIELD(i64, qty);
  FIELD(std::optional<i64>, qty_milli, "Absent on a line sold by the piece.");
  FIELD(i64, line_total_minor);
};

// A record of its own, so that an event can tell two cases apart. No `vat` at all leaves the VAT
// as it was; a `vat` without `vat_bp` puts the line on the venue's rate.
struct LineVat {
  RECORD(LineVat, sparse, "A line's VAT as it is stamped again.");
  FIELD(std::optional<i64>, vat_bp, "Absent means the venue's rate, which is not the same as 0.");
  FIELD(std::optional<i64>, vat_bp_natural, "The line's own rate while an exemption holds `vatBp` at 0.");
};

struct ItemModifiersChangedPayload {
  static constexpr std::string_view type = "item.modifiers_changed";
  RECORD(ItemModifiersChangedPayload, sparse);
  FIELD(std::string, order_item_id);
  FIELD(std::vector<StampedModifier>, modifiers, "The whole new set.");
  FIELD(i64, line_total_minor);
  // To-go can change a line's VAT, which is why the flag and `vat` travel in one event and should
  // be applied together.
  FIELD(std::optional<bool>, to_go, "Absent leaves the flag as it was.");
  FIELD(std::optional<LineVat>, vat, "Present when the flag changed, and the VAT with it.");
};

struct ItemNoteChangedPayload {
  static constexpr std::string_view type = "item.note_changed";
  RECORD(ItemNoteChangedPayload);
  FIELD(std::string, order_item_id);
  // Written even when empty: a device of the last release cannot read the event without it.
  FIELD(std::string, note, defaulted, "The empty text, or none, clears the line's note.");
};

struct ItemCompedPayload {
  static constexpr std::string_view type = "item.comped";
  RECORD(ItemCompedPayload, sparse);
  FIELD(std::string, comp_id);
  FIELD(std::string, order_item_id);
  // A line of 1200 with a discount of 200 is recorded as 1200, so a report that wants what the
  // guest would have paid has to take the discount off itself.
  FIELD(i64, amount_minor, "The line's total, before its discounts.");
  FIELD(std::string, reason);
  FIELD(std::string, comped_by_staff_id);
  // The command carries a whole `Approval`; the log keeps just the id of the person who gave it,
  // and nothing when none was given.
  FIELD(std::optional<std::string>, approved_by_staff_id);
};

struct ItemVoidedPayload {
  static constexpr std::string_view type = "item.voided";
  RECORD(ItemVoidedPayload, sparse);
  FIELD(std::string, void_id);
  FIELD(std::string, order_item_id);
  FIELD(i64, amount_minor, "The line's total, before its discounts.");
  FIELD(std::string, reason);
  // Recorded with the event, so a reader can tell a void before the kitchen saw the line from one
  // after it without consulting the tickets.
  FIELD(bool, was_fired);
  FIELD(std::string, voided_by_staff_id);
  FIELD(std::optional<std::string>, approved_by_staff_id);
  // Left out when false, so an event without the key means that the dish was not made.
  FIELD(bool, made, defaulted, omit_empty, "The dish had been made, so its stock is waste.");
};

}  // namespace tessaron
