#pragma once

#include <span>

#include "config/catalog_item.h"
#include "config/prices.h"
#include "model/line.h"

/// Holds what a till sent against the menu. The till prices lines itself, so a difference is `STALE`: its
/// copy of the menu is out of date.
namespace tessaron::engine {

/// A catalog item as one order buys it.
struct CatalogLine {
  std::string id;
  config::ResolvedCatalogItem item;
  config::SharedPriceList price_list;  ///< The order's; null when it has none.

  i64 price_minor() const { return config::listed_price(price_list.get(), id, item.price_minor); }
};

Result<CatalogLine> catalog_line_for_item(db::Connection& db, std::string_view order_id,
                                          std::string_view brand, const std::string& catalog_item_id);

/// The same for an order whose price list, if any, is already known.
Result<CatalogLine> catalog_line_on_price_list(db::Connection& db,
                                               const std::optional<std::string>& price_list_id,
                                               std::string_view brand, const std::string& catalog_item_id);

/// What the modifiers add to the unit price together, if the menu offers each at the price that was sent.
Result<i64> check_line_modifiers(const CatalogLine& line, i64 unit_price_minor,
                                 std::span<const ItemModifier> modifiers);

/// The modifiers as a line's events carry them, each with an id and the stock it takes.
Result<std::vector<StampedModifier>> stamp_line_modifiers(db::Connection& db, const CatalogLine& line,
                                                          std::span<const ItemModifier> modifiers);

}  // namespace tessaron::engine
