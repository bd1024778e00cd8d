#pragma once

#include "db/connection.h"
#include "model/catalog.h"

/// A brand's menu as the back office publishes it and `catalog_cache` holds it:
/// `brands` → `sections` (nested to any depth) → `items`.
namespace tessaron::config {

/// A menu on its way into the cache.
struct NormalisedCatalog {
  json::Value document;
  std::string text;  ///< Compact, with sorted keys: equal menus give equal texts.
};

/// Renames the old price keys throughout a menu. Refuses text that is not JSON.
Result<NormalisedCatalog> normalise_catalog(std::string_view payload);

/// The top sections that a document holds for one brand, in order. They point into the document.
std::vector<const json::Value*> sections_of_brand(const json::Value& document, std::string_view brand);

/// The cached document of a brand.
Result<std::optional<std::string>> catalog_payload_of_brand(db::Connection& db, std::string_view brand);

/// How large each cached brand's document is, by brand.
Result<std::vector<CatalogCacheSize>> catalog_cache_sizes(db::Connection& db);

/// The section ids from the top of a brand's menu down to this section; empty when it is not there.
Result<std::vector<std::string>> brand_catalog_sections(db::Connection& db, std::string_view brand,
                                                        std::string_view section_id);

}  // namespace tessaron::config
