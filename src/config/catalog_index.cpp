#include "config/catalog_index.h"

#include <algorithm>

#include "base/log.h"
#include "base/text.h"
#include "config/catalog_document.h"
#include "json/json.h"

namespace tessaron::config {
namespace {

Result<> index_item(db::Connection& db, std::string_view brand, std::string_view section_id,
                    const json::Value& entry) {
  const auto item = json::from_value<CatalogItem>(entry);
  if (!item) {
    log::error("catalog_cache item in brand {} does not parse, so it is not indexed: {}", brand,
               item.error().message);
    return {};
  }
  TRY(db.run(
      "INSERT OR REPLACE INTO catalog_items (brand, catalog_item_id, section_id, payload) VALUES (?1, ?2, ?3, ?4)",
      brand, item->id, section_id, entry.dump()));
  for (const auto& barcode : item->barcodes) {
    const std::string code = without_white_space(barcode.code());
    if (code.empty()) continue;
    TRY(db.run("INSERT OR IGNORE INTO catalog_barcodes (barcode, brand, catalog_item_id) VALUES (?1, ?2, ?3)",
               code, brand, item->id));
  }
  return {};
}

Result<> index_catalog_section(db::Connection& db, std::string_view brand, const json::Value& section) {
  const std::string section_id = section["id"].string_or("");
  for (const auto& entry : section["items"].elements()) TRY(index_item(db, brand, section_id, entry));
  for (const auto& subsection : section["sections"].elements())
    TRY(index_catalog_section(db, brand, subsection));
  return {};
}

Result<> index_brand(db::Connection& db, std::string_view brand, std::string_view payload) {
  const auto document = json::parse(payload);
  if (!document) {
    log::error("catalog_cache for brand {} does not parse, so it is not indexed: {}", brand,
               document.error().message);
    return {};
  }
  for (const auto* section : sections_of_brand(*document, brand))
    TRY(index_catalog_section(db, brand, *section));
  return {};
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

Result<> rebuild_catalog_index(db::Connection& db) {
  return db.transaction([&]() -> Result<> {
    const auto menus =
        TRY(db.all<std::pair<std::string, std::string>>("SELECT brand, payload FROM catalog_cache"));
    TRY(db.run("DELETE FROM catalog_barcodes"));
    TRY(db.run("DELETE FROM catalog_items"));
    for (const auto& [brand, payload] : menus) TRY(index_brand(db, brand, payload));
    return {};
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
