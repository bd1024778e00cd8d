#pragma once

#include "db/connection.h"
#include "db/table.h"
#include "model/catalog.h"

/// The look-ups of the sale commands. A catalog is browsed as one document per brand, but sold item by item,
/// so it is indexed into `catalog_items` and `catalog_barcodes`: a line costs the same in any size of
/// catalog.
namespace tessaron::config {

/// Every cached brand with its menu, as `catalog_cache` holds them.
using CachedMenus = std::vector<std::pair<std::string, std::string>>;

Result<CachedMenus> cached_menus(db::Connection& db);

struct IndexedCatalogItem {
  RECORD(IndexedCatalogItem);
  FIELD(std::string, brand);
  FIELD(std::string, catalog_item_id);
  FIELD(std::string, section_id);
  FIELD(std::string, payload, "The item's JSON, verbatim.");
};

struct IndexedBarcode {
  RECORD(IndexedBarcode);
  FIELD(std::string, barcode);
  FIELD(std::string, brand);
  FIELD(std::string, catalog_item_id);
};

inline constexpr db::Table<IndexedCatalogItem> catalog_items{"catalog_items"};
inline constexpr db::Table<IndexedBarcode> catalog_barcodes{"catalog_barcodes"};

/// The rows of both tables for some menus.
struct CatalogIndexRows {
  using Item = IndexedCatalogItem;
  using Code = IndexedBarcode;
  std::vector<Item> items;
  std::vector<Code> barcodes;
};

/// Reads the menus without touching the database, so that it can be done before the writer's lock is taken.
/// What does not read is logged and left out.
CatalogIndexRows catalog_index_rows(const CachedMenus& menus);

/// Replaces both tables with these rows, in the caller's transaction.
Result<> write_catalog_index(db::Connection& db, const CatalogIndexRows& rows);

/// Derives both tables afresh from every cached brand.
Result<> rebuild_catalog_index(db::Connection& db);

/// Whether the index holds this brand's items and, if its document has any, its barcodes.
Result<bool> brand_is_indexed(db::Connection& db, std::string_view brand, const json::Value& document);

/// White space in a code never counts. Never picks among several items that share one.
Result<BarcodeHit> lookup_catalog_barcode(db::Connection& db, std::string_view scanned);

}  // namespace tessaron::config
