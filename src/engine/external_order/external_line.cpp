/*
 * Prices a platform order's items and turns them into payloads of local order lines.
 * `modifier_pricing_of` totals the basket under both readings of a modifier's price, and the
 * reading it picks is what `external_line` needs to price each item. `add_and_fire` then takes the
 * finished lines and drafts their events and kitchen tickets. Amounts are whole minor units, and
 * one that does not fit is refused instead of wrapping.
 */
#include "engine/external_order/external_line.h"

#include "base/ids.h"
#include "base/money.h"
#include "config/catalog_item.h"
#include "config/prices.h"
#include "engine/core/limits.h"
#include "engine/kitchen/fire_lines.h"
#include "engine/order/line_arithmetic.h"
#include "engine/stock/stock_stamps.h"

namespace tessaron::engine {
namespace {

// Two units at 500 with modifiers worth 50 come to 1100 under `PerUnit`, where the 50 counts
// twice, and to 1050 under `PerLine`.
Result<i64> item_total_minor(const ExternalItem& item, ModifierPricing pricing) {
  i128 modifiers_minor = 0;
  for (const auto& modifier : item.modifiers) modifiers_minor += modifier.price_delta_minor;

  const auto times = pricing == ModifierPricing::PerUnit ? item.qty : 1;
  // The products are taken in 128 bits, so an overflow shows up once, when the finished sum is
  // narrowed.
  const auto total = narrow(i128{item.unit_price_minor} * item.qty + modifiers_minor * times);
  if (!total) return refuse_line_total_overflow();
  return *total;
}

Result<i64> basket_total_minor(const std::vector<ExternalItem>& items, ModifierPricing pricing) {
  std::optional<i64> sum = 0;
  for (const auto& item : items) {
    const auto total_minor = TRY(item_total_minor(item, pricing));
    // Each line may fit on its own while the basket does not, so the running sum is checked at
    // every step.
    sum = checked_add(*sum, total_minor);
    if (!sum) return refuse_order_total_overflow();
  }
  return *sum;
}

std::vector<StampedModifier> stamp_modifiers(const ExternalItem& item) {
  std::vector<StampedModifier> stamped;
  for (const auto& modifier : item.modifiers) {
    stamped.push_back({.id = new_id(),
                       .group_id = "external",
                       .modifier_id = "external",
                       .name = modifier.name,
                       .price_delta_minor = modifier.price_delta_minor,
                       .kind = ModifierKind::Add});
  }
  return stamped;
}

/// The amount in thousandths of the catalog's unit; 0 when the two units do not convert.
i64 converted_qty_milli(const ExternalItemMeasure& ordered, std::string_view catalog_unit) {
  // Only grams and millilitres are converted; another ordered unit gives 0 even if the catalog
  // uses the same one.
  if (ordered.unit != "g" && ordered.unit != "ml") return 0;
  if (catalog_unit == ordered.unit) return ordered.quantity_milli;
  // 250 g arrives as 250000 thousandths and becomes 250 thousandths of a kg. The division drops
  // the remainder, so 0.5 g (500) comes out as 0.
  const std::string_view thousandfold_unit = ordered.unit == "g" ? "kg" : "l";
  return catalog_unit == thousandfold_unit ? ordered.quantity_milli / 1000 : 0;
}

/// Restates a line as one amount of the catalog's unit, at the price that its total implies.
void sell_by_measure(ItemAddedPayload& line, const ExternalItemMeasure& ordered, const std::string& unit) {
  const auto qty_milli = converted_qty_milli(ordered, unit);
  // An amount that does not convert, or is under a thousandth of the catalog's unit, leaves the
  // line sold by count as it was.
  if (qty_milli < 1) return;
  line.qty = 1;
  line.qty_milli = qty_milli;
  line.measure = unit;
  // Works back from the total, so `line_total_minor` has to be set already and stays as it is. A
  // total of 1000 for 250 thousandths gives (1000 * 1000 + 125) / 250 = 4000 for a whole unit; the
  // added half of the divisor rounds a positive price to the nearest.
  line.unit_price_minor = (line.line_total_minor * milli_per_whole + qty_milli / 2) / qty_milli;
}

}  // namespace

Result<ModifierPricing> modifier_pricing_of(const ExternalOrderReceivePayload& order) {
  const auto per_unit_minor = TRY(basket_total_minor(order.items, ModifierPricing::PerUnit));
  const auto per_line_minor = TRY(basket_total_minor(order.items, ModifierPricing::PerLine));
  // `PerLine` has to be the only reading that matches. With two units at 500 and modifiers of 50,
  // a stated total of 1050 selects it. If both match, as they do when every quantity is 1, or
  // neither does, the answer is `PerUnit`.
  const bool only_per_line_fits = per_line_minor == order.total_minor && per_unit_minor != order.total_minor;
  return only_per_line_fits ? ModifierPricing::PerLine : ModifierPricing::PerUnit;
}

Result<ItemAddedPayload> external_line(const Context& context, const ExternalItem& item,
                                       const std::optional<std::string>& order_brand,
                                       ModifierPricing pricing) {
  const auto brand = item.brand ? item.brand : order_brand;
  if (!brand) return invariant("external order has a line with no brand");
  const auto total_minor = TRY(item_total_minor(item, pricing));
  // A total that fits 64 bits can still be beyond the limit for an amount. Both signs are checked
  // because price deltas are signed.
  if (total_minor > max_amount_minor || total_minor < -max_amount_minor) return refuse_line_total_overflow();

  // An item without a catalog id gets one made from its external id, so the lookups below and the
  // kitchen still have a key to work with.
  ItemAddedPayload line{
      .order_item_id = new_id(),
      .external_id = item.external_id,
      .catalog_item_id = item.catalog_item_id.value_or("ext:" + item.external_id),
      .brand = *brand,
      .name = item.name,
      .name_i18n = json::Value(json::Object{{"en", item.name}}).dump(),
      .qty = item.qty,
      .unit_price_minor = item.unit_price_minor,
      .modifiers = stamp_modifiers(item),
      .line_total_minor = total_minor,
      .note = item.note,
      .to_go = true,
  };
  line.daypart = TRY(config::current_daypart(context.db, context.now));
  line.stock_components = TRY(stamp_line_stock_components(context.db, line.brand, line.catalog_item_id, {}));

  const auto known = TRY(config::load_catalog_item(context.db, line.brand, line.catalog_item_id)).item;
  // An item that the catalog does not know goes to the kitchen; only a known one with a packaging
  // class stays out.
  line.no_kitchen = known && known->has_packaging_class;
  // Has to come after `line_total_minor` is set, since the new unit price is derived from it.
  if (known && known->measure && item.measure) sell_by_measure(line, *item.measure, *known->measure);
  return line;
}

Result<> add_and_fire(const Context& context, const std::string& order_id,
                      const std::vector<ItemAddedPayload>& lines, Drafts& events) {
  std::vector<LineToFire> for_kitchen;
  for (const auto& line : lines) {
    events.push_back(draft(order_id, line));
    // A line that skips the kitchen has already had its event drafted, so it still joins the
    // order.
    if (line.no_kitchen) continue;
    for_kitchen.push_back(
        {.id = line.order_item_id, .catalog_item_id = line.catalog_item_id, .brand = line.brand});
  }
  // Tickets are appended after the loop, so every line's event precedes the tickets that refer to
  // it.
  const auto tickets = TRY(fire_lines(context, order_id, for_kitchen));
  events.insert(events.end(), tickets.begin(), tickets.end());
  return {};
}

}  // namespace tessaron::engine
