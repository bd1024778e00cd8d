#include "config/catalog_index.h"

#include <algorithm>

#include "base/log.h"
#include "base/text.h"
#include "config/catalog_document.h"
#include "json/json.h"

namespace tessaron::config {
namespace {

void index_item(std::string_view brand, std::string_view section_id, const json::Value& entry,
                CatalogIndexRows& rows) {
  const auto item = json::from_value<CatalogItem>(entry);
  if (!item) {
    log::error("catalog_cache item in brand {} does not parse, so it is not indexed: {}", brand,
               item.error().message);
    return;
  }
  rows.items.push_back({std::string(brand), item->id, std::string(section_id), entry.dump()});
  for (const auto& barcode : item->barcodes) {
    std::string code = without_white_space(barcode.code());
    if (!code.empty()) rows.barcodes.push_back({std::move(code), std::string(brand), item->id});
  }
}

void index_catalog_section(std::string_view brand, const json::Value& section, CatalogIndexRows& rows) {
  const std::string section_id = section["id"].string_or("");
  for (const auto& entry : section["items"].elements()) index_item(brand, section_id, entry, rows);
  for (const auto& subsection : section["sections"].elements())
    index_catalog_section(brand, subsection, rows);
}

void index_brand(std::string_view brand, std::string_view payload, CatalogIndexRows& rows) {
  const auto document = json::parse(payload);
  if (!document) {
    log::error("catalog_cache for brand {} does not parse, so it is not indexed: {}", brand,
               document.error().message);
    return;
  }
  for (const auto* section : sections_of_brand(*document, brand))
    index_catalog_section(brand, *section, rows);
}

bool carries_barcodes(const json::Value& section) {
  for (const auto& item : section["items"].elements()) {
    for (const auto& barcode : item["barcodes"].elements()) {
      if (!is_blank(barcode.string_or(barcode["code"].string_or()))) return true;
    }
  }
  return std::ranges::any_of(section["sections"].elements(), carries_barcodes);
}

}  // namespace

Result<CachedMenus> cached_menus(db::Connection& db) {
  return db.all<CachedMenus::value_type>("SELECT brand, payload FROM catalog_cache");
}

CatalogIndexRows catalog_index_rows(const CachedMenus& menus) {
  CatalogIndexRows rows;
  for (const auto& [brand, payload] : menus) index_brand(brand, payload, rows);
  return rows;
}

Result<> write_catalog_index(db::Connection& db, const CatalogIndexRows& rows) {
  TRY(db.run("DELETE FROM catalog_barcodes"));
  TRY(db.run("DELETE FROM catalog_items"));
  // In the order read: an id given twice in one brand keeps its last row, and the codes of both.
  for (const auto& item : rows.items) TRY(db.upsert(catalog_items, item));
  for (const auto& code : rows.barcodes) TRY(db.insert_if_new(catalog_barcodes, code));
  return {};
}

Result<> rebuild_catalog_index(db::Connection& db) {
  return db.transaction([&]() -> Result<> {
    const auto menus = TRY(cached_menus(db));
    return write_catalog_index(db, catalog_index_rows(menus));
  });
}

Result<bool> brand_is_indexed(db::Connection& db, std::string_view brand, const json::Value& document) {
  if (!TRY(db.exists("SELECT 1 FROM catalog_items WHERE brand = ?1", brand))) return false;
  if (TRY(db.exists("SELECT 1 FROM catalog_barcodes WHERE brand = ?1", brand))) return true;
  return std::ranges::none_of(sections_of_brand(document, brand),
                              [](const json::Value* section) { return carries_barcodes(*section); });
}

Result<BarcodeHit> lookup_catalog_barcode(db::Connection& db, std::string_view scanned) {
  const std::string code = without_white_space(scanned);
  if (code.empty()) return BarcodeHit();
  auto candidates = TRY(db.all<BarcodeCandidates::value_type>(
      "SELECT brand, catalog_item_id FROM catalog_barcodes WHERE barcode = ?1 ORDER BY brand, catalog_item_id",
      code));
  if (candidates.empty()) return BarcodeHit();
  if (candidates.size() > 1) return BarcodeHit(std::move(candidates));
  const auto& [brand, item_id] = candidates.front();
  return BarcodeHit(BarcodeMatch{brand, item_id});
}

}  // namespace tessaron::config
