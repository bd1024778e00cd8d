#include "config/catalog_document.h"

#include <span>

#include "json/json.h"

namespace tessaron::config {
namespace {

/// The elements of the array under a key, to be changed in place.
std::span<json::Value> elements_under(json::Value& owner, std::string_view key) {
  json::Value* member = owner.find(key);
  if (!member || !member->array()) return {};
  return *member->array();
}

void rename_key(json::Value& owner, std::string_view old_key, std::string new_key) {
  json::Value* value = owner.find(old_key);
  if (!value) return;
  owner.set(std::move(new_key), std::move(*value));
  owner.erase(old_key);
}

void catalog_price_walk(json::Value& section) {
  for (auto& item : elements_under(section, "items")) {
    rename_key(item, "priceTetri", "priceMinor");
    for (auto& group : elements_under(item, "modifications")) {
      for (auto& option : elements_under(group, "options"))
        rename_key(option, "priceDeltaTetri", "priceDeltaMinor");
    }
  }
  for (auto& subsection : elements_under(section, "sections")) catalog_price_walk(subsection);
}

using SectionPath = std::vector<std::string>;

/// The path to each section of a brand, by section id.
using SectionPaths = json::Map<SectionPath>;

void collect_paths(const json::Value& section, SectionPath path, SectionPaths& paths) {
  const std::string* id = section["id"].string();
  if (!id) return;
  path.push_back(*id);
  paths.emplace(*id, path);
  for (const auto& subsection : section["sections"].elements()) collect_paths(subsection, path, paths);
}

/// A kiosk asks for every line that it adds, so a menu is parsed only when its text has changed.
const SectionPaths& section_paths(std::string_view brand, std::string payload) {
  struct Outline {
    std::string payload;
    SectionPaths paths;
  };
  thread_local json::Map<Outline> outlines;

  Outline& outline = outlines[std::string(brand)];
  if (outline.payload != payload) {
    const json::Value document = json::parse(payload).value_or(nullptr);
    outline = {.payload = std::move(payload)};
    for (const auto* section : sections_of_brand(document, brand)) collect_paths(*section, {}, outline.paths);
  }
  return outline.paths;
}

}  // namespace

Result<NormalisedCatalog> normalise_catalog(std::string_view payload) {
  auto document = json::parse(payload);
  if (!document) return invariant("menu payload is not JSON: {}", document.error().message);
  for (auto& brand : elements_under(*document, "brands")) {
    for (auto& section : elements_under(brand, "sections")) catalog_price_walk(section);
  }
  std::string text = document->dump();
  return NormalisedCatalog{*std::move(document), std::move(text)};
}

std::vector<const json::Value*> sections_of_brand(const json::Value& document, std::string_view brand) {
  std::vector<const json::Value*> sections;
  for (const auto& entry : document["brands"].elements()) {
    if (entry["brand"] != json::Value(brand)) continue;
    for (const auto& section : entry["sections"].elements()) sections.push_back(&section);
  }
  return sections;
}

Result<std::optional<std::string>> catalog_payload_of_brand(db::Connection& db, std::string_view brand) {
  return db.maybe<std::string>("SELECT payload FROM catalog_cache WHERE brand = ?1", brand);
}

Result<std::vector<CatalogCacheSize>> catalog_cache_sizes(db::Connection& db) {
  return db.all<CatalogCacheSize>(
      "SELECT brand, LENGTH(CAST(payload AS BLOB)) AS bytes FROM catalog_cache ORDER BY brand");
}

Result<std::vector<std::string>> brand_catalog_sections(db::Connection& db, std::string_view brand,
                                                        std::string_view section_id) {
  auto payload = TRY(catalog_payload_of_brand(db, brand));
  if (!payload) return SectionPath();
  const SectionPaths& paths = section_paths(brand, *std::move(payload));
  const auto found = paths.find(section_id);
  return found == paths.end() ? SectionPath() : found->second;
}

}  // namespace tessaron::config
