#include "model/catalog.h"

#include <gtest/gtest.h>

#include "json/json.h"
#include "support/support.h"

namespace tessaron {
namespace {

/// The entry as the index reads it, written out again, or why it does not read.
template <class T>
std::string reread(std::string_view text) {
  const auto record = json::from_value<T>(test::parsed(text));
  return record ? json::to_text(json::to_value(*record)) : record.error().message;
}

TEST(CatalogEntries, AnArrayMayEndAfterItsRequiredElements) {
  EXPECT_EQ(reread<CatalogItem>(R"(["tea", "Tea", 300])"),
            reread<CatalogItem>(R"({"id": "tea", "name": "Tea", "priceMinor": 300})"));
  EXPECT_EQ(reread<CatalogItem>(R"({"id": "tea", "name": "Tea", "priceTetri": 300})"),
            reread<CatalogItem>(R"(["tea", "Tea", 300, true])"));
  EXPECT_EQ(reread<CatalogItem>(R"(["tea", null, 1, true, null, [], [], [], null, null, null, null, "18"])"),
            reread<CatalogItem>(R"({"id": "tea", "name": null, "priceMinor": 1, "active": "18"})"));
  EXPECT_EQ(reread<CatalogItem>(R"(["tea", "", 1, true, null, [], [], [], null, null, null, "18"])"),
            reread<CatalogItem>(R"({"id": "tea", "name": "", "priceMinor": 1, "minimumAge": "18"})"));
  EXPECT_EQ(reread<ModificationGroup>(R"(["size", "choose-one", ["s"], []])"),
            reread<ModificationGroup>(
                R"({"slug": "size", "type": "choose-one", "defaults": ["s"], "options": []})"));
  EXPECT_EQ(reread<ModificationOption>(R"(["oat"])"), reread<ModificationOption>(R"({"slug": "oat"})"));
  EXPECT_EQ(reread<StockComponentSpec>(R"(["milk", null])"),
            reread<StockComponentSpec>(R"({"unit": "milk"})"));
  EXPECT_EQ(reread<CatalogItem>(R"({"id": "t", "name": "", "priceMinor": 1,
                              "modifications": [["g", "", [], [["o", 5]]], {"slug": "h", "options": [{"slug": "p"}]}]})"),
            reread<CatalogItem>(R"({"id": "t", "name": "", "priceMinor": 1,
                              "modifications": [{"slug": "g", "options": [{"slug": "o", "priceDeltaMinor": 5}]},
                                                {"slug": "h", "options": [{"slug": "p"}]}]})"));
}

TEST(CatalogEntries, WhatDoesNotFitSaysWhy) {
  const struct {
    std::string_view text;
    std::string (*read)(std::string_view);
    std::string_view why;
  } cases[] = {
      {R"(["tea", "Tea"])", reread<CatalogItem>,
       "invalid length 2, expected struct CatalogItem with 13 elements"},
      {R"(["tea", "Tea", 1, null])", reread<CatalogItem>, "invalid type: null, expected a boolean"},
      {R"(["t", "", 1, true, null, [], [], [], null, null, null, null, null, null])", reread<CatalogItem>,
       "invalid length 14, expected fewer elements in array"},
      {R"(["tea", "Tea", 1.5])", reread<CatalogItem>, "invalid type: floating point `1.5`, expected i64"},
      {R"("tea")", reread<CatalogItem>, "invalid type: string \"tea\", expected struct CatalogItem"},
      {R"([])", reread<ModificationGroup>,
       "invalid length 0, expected struct ModificationGroup with 4 elements"},
      {R"(["size", ""])", reread<ModificationGroup>,
       "invalid length 3, expected struct ModificationGroup with 4 elements"},
      {R"(["size", "", [], null])", reread<ModificationGroup>, "invalid type: null, expected a sequence"},
      {R"(["size", null, [], []])", reread<ModificationGroup>, "invalid type: null, expected a string"},
      {R"([])", reread<ModificationOption>,
       "invalid length 0, expected struct ModificationOption with 3 elements"},
      {R"(["oat", null])", reread<ModificationOption>, "invalid type: null, expected i64"},
      {R"([])", reread<StockComponentSpec>,
       "invalid length 0, expected struct StockComponentSpec with 3 elements"},
      {R"(["t", "", 1, true, null, [7]])", reread<CatalogItem>,
       "data did not match any variant of untagged enum Barcode"},
  };
  for (const auto& [text, read, why] : cases) EXPECT_EQ(read(text), why) << text;
}

}  // namespace
}  // namespace tessaron
