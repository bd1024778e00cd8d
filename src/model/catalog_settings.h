#pragma once

#include "json/record.h"

/// What a brand's item editor offers, as the catalog screens read it.
namespace tessaron {

/// The fields that catalog items have: one list for every brand, or a list for each brand by its slug.
struct CatalogFields : std::variant<std::vector<std::string>, json::Map<std::vector<std::string>>> {
  UNTAGGED_UNION(CatalogFields);
};
TYPE_DOC(CatalogFields, "Field names for every brand, or for each brand by its slug; unset, every field.");

/// What an item is called: one word for every brand, or a word for each brand by its slug.
struct ItemNouns : std::variant<std::string, json::Map<std::string>> {
  UNTAGGED_UNION(ItemNouns);
};
TYPE_DOC(ItemNouns, "dish, product or item, for every brand or for each brand by its slug.");

}  // namespace tessaron
