/*
 * Prices a till's item and modifiers again from the menu and refuses a mismatch as stale. A caller
 * first gets a CatalogLine, which joins the brand's item with the order's price list, then passes
 * it to check_line_modifiers for the summed delta and to stamp_line_modifiers for the event form.
 * The stamping relies on the check having passed, so the two need the same line and modifiers, in
 * that order.
 */
#include "engine/order/menu_line.h"

#include "base/ids.h"
#include "base/money.h"
#include "engine/order/line_arithmetic.h"
#include "engine/stock/stock_stamps.h"

namespace tessaron::engine {
namespace {

/// Far more than any dish takes, each stamped with the stock it uses.
constexpr std::size_t max_line_modifiers = 100;

// No row and no price list look alike here: both give null, so this does not tell whether the
// order exists.
Result<config::SharedPriceList> order_price_list(db::Connection& db, std::string_view order_id) {
  const auto list_id = TRY(db.maybe<std::string>(
      "SELECT price_list_id FROM orders WHERE id = ?1 AND price_list_id IS NOT NULL", order_id));
  if (!list_id) return nullptr;
  return config::price_lists_config(db, *list_id);
}

/// Null when the item has no such option.
const config::ItemOption* chosen_option(const CatalogLine& line, const ItemModifier& modifier) {
  for (const auto& option : line.item.options) {
    if (option.group_slug == modifier.group_id && option.option_slug == modifier.modifier_id) return &option;
  }
  return nullptr;
}

Result<> check_modifier(const CatalogLine& line, const ItemModifier& modifier) {
  const auto name = modifier.group_id + "/" + modifier.modifier_id;
  const auto* option = chosen_option(line, modifier);
  if (!option) return stale("modifier {} is not in the menu for {}", name, line.id);

  // The menu's delta passes through the price list before the comparison, so an order on a list is
  // held to that list's figure.
  const auto menu_delta =
      config::listed_price_delta(line.price_list.get(), line.id, option->price_delta_minor);
  if (modifier.price_delta_minor != menu_delta) {
    return stale("modifier {} delta mismatch: sent {}, menu says {}", name, modifier.price_delta_minor,
                 menu_delta);
  }

  const auto kind = modifier.kind.value_or("add");
  if (kind != "add" && kind != "remove") return invariant("unknown modifier kind {}", kind);
  // Taking off makes sense for an option that comes with the item; one that was not preselected
  // has nothing to remove.
  if (kind == "remove" && !option->preselected) {
    return stale("modifier {} cannot be removed: the menu does not include it with {}", name, line.id);
  }
  return {};
}

// A removal takes no stock. An absent kind is not equal to "remove", so it counts as an addition,
// as in check_modifier.
Result<StockComponents> stock_taken_by(db::Connection& db, const CatalogLine& line,
                                       const ItemModifier& modifier) {
  const auto* option = chosen_option(line, modifier);
  if (!option || modifier.kind == "remove") return StockComponents{};
  return expand_recipe_components(db, option->stock_components);
}

/// The item as the brand's menu has it, on no price list yet.
Result<CatalogLine> menu_line(db::Connection& db, std::string_view brand,
                              const std::string& catalog_item_id) {
  auto lookup = TRY(config::load_catalog_item(db, brand, catalog_item_id));
  if (!lookup.has_menu) return stale("no menu loaded for brand {}", brand);
  if (!lookup.item) return stale("{} is not in the menu for brand {}", catalog_item_id, brand);
  return CatalogLine{.id = catalog_item_id, .item = *std::move(lookup.item), .price_list = nullptr};
}

}  // namespace

Result<CatalogLine> catalog_line_for_item(db::Connection& db, std::string_view order_id,
                                          std::string_view brand, const std::string& catalog_item_id) {
  auto line = TRY(menu_line(db, brand, catalog_item_id));
  line.price_list = TRY(order_price_list(db, order_id));
  return line;
}

Result<CatalogLine> catalog_line_on_price_list(db::Connection& db,
                                               const std::optional<std::string>& price_list_id,
                                               std::string_view brand, const std::string& catalog_item_id) {
  auto line = TRY(menu_line(db, brand, catalog_item_id));
  if (price_list_id) line.price_list = TRY(config::price_lists_config(db, *price_list_id));
  return line;
}

Result<i64> check_line_modifiers(const CatalogLine& line, i64 unit_price_minor,
                                 std::span<const ItemModifier> modifiers) {
  if (modifiers.size() > max_line_modifiers) {
    return invariant("a line takes at most {} modifiers", max_line_modifiers);
  }
  // The sum of many 64-bit deltas may not fit in 64 bits, so it is kept in 128 and narrowed once
  // at the end.
  i128 sum = 0;
  for (const auto& modifier : modifiers) {
    TRY(check_modifier(line, modifier));
    sum += modifier.price_delta_minor;
  }
  const auto delta_minor = narrow(sum);
  if (!delta_minor) return refuse_line_total_overflow();
  // Zero is allowed: a unit of 500 with deltas of -500 passes, while -600 is refused. The wide sum
  // keeps this addition from overflowing.
  if (unit_price_minor + sum < 0) {
    return invariant("modifiers take {} below zero: unit {} with deltas {}", line.id, unit_price_minor,
                     *delta_minor);
  }
  return *delta_minor;
}

// Keeps the order in which the modifiers were sent, and a modifier sent twice gets two entries
// with separate ids. An option the menu lacks would be stamped with no stock instead of refused,
// which is why check_line_modifiers comes first.
Result<std::vector<StampedModifier>> stamp_line_modifiers(db::Connection& db, const CatalogLine& line,
                                                          std::span<const ItemModifier> modifiers) {
  std::vector<StampedModifier> stamped;
  for (const auto& modifier : modifiers) {
    auto stock_components = TRY(stock_taken_by(db, line, modifier));
    stamped.push_back({
        .id = new_id(),
        .group_id = modifier.group_id,
        .modifier_id = modifier.modifier_id,
        .name = modifier.name,
        .price_delta_minor = modifier.price_delta_minor,
        .kind = json::from_wire_name<ModifierKind>(modifier.kind.value_or("add")),  // checked above
        .stock_components = std::move(stock_components),
    });
  }
  return stamped;
}

}  // namespace tessaron::engine
