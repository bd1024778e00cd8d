#pragma once

#include "db/connection.h"
#include "model/stock_component.h"

/// One item of the catalog index, read for a sale.
namespace tessaron::config {

/// An option that a till may send with an item.
struct ItemOption {
  std::string group_slug;
  std::string option_slug;
  i64 price_delta_minor = 0;
  bool preselected = false;                             ///< Included until the guest has it removed.
  std::vector<StampedStockComponent> stock_components;  ///< Besides the item's own.
};

/// An item as the sale commands use it.
struct ResolvedCatalogItem {
  std::string name;       ///< In the catalog's first language.
  std::string name_json;  ///< Every translation, as the catalog has them.
  std::vector<StampedStockComponent> stock_components;
  std::string section_id;
  std::vector<ItemOption> options;
  std::optional<std::string> tax_rate;
  std::optional<std::string> measure;  ///< None: sold by the piece.
  i64 price_minor = 0;
  i64 price_basis = 1;  ///< How many units of the measure the price is for.
  bool in_stock = true;
  bool has_packaging_class = false;
  bool age_restricted = false;
  bool active = true;
};

/// Callers word their own refusals for the two ways of finding nothing.
struct CatalogItemLookup {
  std::optional<ResolvedCatalogItem> item;
  bool has_menu = true;  ///< False when the brand has no cached catalog at all.
};

Result<CatalogItemLookup> load_catalog_item(db::Connection& db, std::string_view brand,
                                            std::string_view item_id);

}  // namespace tessaron::config
