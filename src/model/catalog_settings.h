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

/// The venue's own catalog as its editor writes it: brands, then sections nested to any depth, then items.
/// Its readers bring older keys up to date and keep every key they do not know, so a value here is taken as
/// it is stored, and only an entry that is no record at all is left out of a list.
struct OwnCatalogItem {
  RECORD(OwnCatalogItem, omit_absent, "An item of the venue's own catalog, as it is stored.");
  FIELD(std::optional<json::Value>, id);
  FIELD(std::optional<json::Value>, name, "A text, or texts by language.");
  FIELD(std::optional<json::Value>, description, "A text, or texts by language.");
  FIELD(std::optional<json::Value>, price_minor, "VAT included; older documents say `priceTetri`.");
  FIELD(std::optional<json::Value>, cost_minor, cost, "What the venue pays for one, which no guest sees.");
  FIELD(std::optional<json::Value>, modifications, "The item's own groups of options.");
  FIELD(std::optional<json::Value>, stock_components, "What one sale takes from stock.");
};

struct OwnCatalogSection {
  RECORD(OwnCatalogSection, omit_absent, "A section of the venue's own catalog, as it is stored.");
  FIELD(std::optional<json::Value>, id);
  FIELD(std::optional<json::Value>, title, "A text, or texts by language.");
  FIELD(std::optional<std::vector<OwnCatalogItem>>, items, lenient, lenient_entries);
  FIELD(std::optional<std::vector<OwnCatalogSection>>, sections, lenient, lenient_entries);
};

struct OwnCatalogBrand {
  RECORD(OwnCatalogBrand, omit_absent, "A brand's part of the venue's own catalog.");
  FIELD(std::optional<json::Value>, brand, "The brand's slug.");
  FIELD(std::optional<std::vector<OwnCatalogSection>>, sections, lenient, lenient_entries);
};

struct OwnCatalog {
  RECORD(OwnCatalog, "The venue's own catalog; a document without a list of brands is none.");
  FIELD(std::optional<json::Value>, version, omit_absent, "Changes with every write: the document's tag.");
  FIELD(std::vector<OwnCatalogBrand>, brands, lenient_entries);
  FIELD(std::optional<json::Value>, option_groups, omit_absent, "Groups of options that items share.");
};

/// The venue's own catalog, set aside while a back office serves one.
struct PreservedCatalog {
  RECORD(PreservedCatalog, omit_absent, "The venue's own catalog, set aside while a back office serves one.");
  FIELD(std::optional<json::Value>, saved_at);
  FIELD(std::optional<OwnCatalog>, doc, lenient, "None when what was set aside is no catalog.");
  FIELD(std::optional<json::Value>, item_count);
};

}  // namespace tessaron
