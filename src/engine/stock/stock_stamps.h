#pragma once

#include <span>

#include "db/connection.h"
#include "model/order_stamp.h"
#include "model/stock_component.h"

/// What a sale's events freeze of the stock ledger, so that a recipe or a cost that changes tomorrow leaves
/// today's sales alone.
namespace tessaron::engine {

using StockComponents = std::vector<StampedStockComponent>;

/// Replaces each expanded unit by its share of its ingredients, one level deep. The result names every unit
/// once, in the order in which they came up.
Result<StockComponents> expand_recipe_components(db::Connection& db,
                                                 std::span<const StampedStockComponent> components);

/// The id of the stock unit that follows a catalog item.
std::string catalog_unit_id(std::string_view brand, std::string_view catalog_item_id);

/// What selling one of an item moves: the components that the catalog lists, or else its own unit if tracked.
Result<StockComponents> stamp_line_stock_components(db::Connection& db, std::string_view brand,
                                                    std::string_view catalog_item_id,
                                                    std::span<const StampedStockComponent> listed);

/// What the goods of each sold line cost now, for the event that settles the order. Empty without costing.
Result<std::vector<LineCost>> stamp_line_costs(db::Connection& db, const std::string& order_id);

}  // namespace tessaron::engine
