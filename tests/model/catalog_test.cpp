#include "model/catalog.h"

#include <gtest/gtest.h>

#include "json/json.h"
#include "support/support.h"

namespace tessaron {
namespace {

using test::read_value;

TEST(CatalogEntries, AnArrayMayEndAfterItsRequiredElements) {
  EXPECT_EQ(read_value<CatalogItem>(R"(["tea", "Tea", 300])"),
            read_value<CatalogItem>(R"({"id": "tea", "name": "Tea", "priceMinor": 300})"));
  EXPECT_EQ(read_value<CatalogItem>(R"({"id": "tea", "name": "Tea", "priceTetri": 300})"),
            read_value<CatalogItem>(R"(["tea", "Tea", 300, true])"));
  EXPECT_EQ(
      read_value<CatalogItem>(R"(["tea", null, 1, true, null, [], [], [], null, null, null, null, "18"])"),
      read_value<CatalogItem>(R"({"id": "tea", "name": null, "priceMinor": 1, "active": "18"})"));
  EXPECT_EQ(read_value<CatalogItem>(R"(["tea", "", 1, true, null, [], [], [], null, null, null, "18"])"),
            read_value<CatalogItem>(R"({"id": "tea", "name": "", "priceMinor": 1, "minimumAge": "18"})"));
  EXPECT_EQ(read_value<ModificationGroup>(R"(["size", "choose-one", ["s"], []])"),
            read_value<ModificationGroup>(
                R"({"slug": "size", "type": "choose-one", "defaults": ["s"], "options": []})"));
  EXPECT_EQ(read_value<ModificationOption>(R"(["oat"])"),
            read_value<ModificationOption>(R"({"slug": "oat"})"));
  EXPECT_EQ(read_value<StockComponentSpec>(R"(["milk", null])"),
            read_value<StockComponentSpec>(R"({"unit": "milk"})"));
  EXPECT_EQ(read_value<CatalogItem>(R"({"id": "t", "name": "", "priceMinor": 1,
                              "modifications": [["g", "", [], [["o", 5]]], {"slug": "h", "options": [{"slug": "p"}]}]})"),
            read_value<CatalogItem>(R"({"id": "t", "name": "", "priceMinor": 1,
                              "modifications": [{"slug": "g", "options": [{"slug": "o", "priceDeltaMinor": 5}]},
                                                {"slug": "h", "options": [{"slug": "p"}]}]})"));
}

TEST(CatalogEntries, WhatDoesNotFitSaysWhy) {
  const struct {
    std::string_view text;
    std::string (*read)(std::string_view);
    std::string_view why;
  } cases[] = {
      {R"(["tea", "Tea"])", read_value<CatalogItem>,
       "invalid length 2, expected struct CatalogItem with 13 elements"},
      {R"(["tea", "Tea", 1, null])", read_value<CatalogItem>, "invalid type: null, expected a boolean"},
      {R"(["t", "", 1, true, null, [], [], [], null, null, null, null, null, null])", read_value<CatalogItem>,
       "invalid length 14, expected fewer elements in array"},
      {R"(["tea", "Tea", 1.5])", read_value<CatalogItem>, "invalid type: floating point `1.5`, expected i64"},
      {R"("tea")", read_value<CatalogItem>, "invalid type: string \"tea\", expected struct CatalogItem"},
      {R"([])", read_value<ModificationGroup>,
       "invalid length 0, expected struct ModificationGroup with 4 elements"},
      {R"(["size", ""])", read_value<ModificationGroup>,
       "invalid length 3, expected struct ModificationGroup with 4 elements"},
      {R"(["size", "", [], null])", read_value<ModificationGroup>, "invalid type: null, expected a sequence"},
      {R"(["size", null, [], []])", read_value<ModificationGroup>, "invalid type: null, expected a string"},
      {R"([])", read_value<ModificationOption>,
       "invalid length 0, expected struct ModificationOption with 3 elements"},
      {R"(["oat", null])", read_value<ModificationOption>, "invalid type: null, expected i64"},
      {R"([])", read_value<StockComponentSpec>,
       "invalid length 0, expected struct StockComponentSpec with 3 elements"},
      {R"(["t", "", 1, true, null, [7]])", read_value<CatalogItem>,
       "data did not match any variant of untagged enum Barcode"},
  };
  for (const auto& [text, read, why] : cases) EXPECT_EQ(read(text), why) << text;
}

}  // namespace
}  // namespace tessaron
