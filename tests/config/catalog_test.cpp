/*
 * Writes menu payloads straight into the catalog_cache table, rebuilds the index from them and
 * checks what the lookups then answer about items, sections and barcodes. The helpers share one
 * in-memory database per test, so a brand cached earlier stays until the same brand is cached
 * again. A change to the cache has to be followed by a rebuild before the index shows it, which
 * the caching helper does itself.
 */
#include "config/catalog_document.h"
#include "config/catalog_index.h"
#include "config/catalog_item.h"
#include "config/fixture.h"

namespace tessaron::config {
namespace {

class Catalog : public ConfigTest {
 protected:
  /// Caches a brand with these sections and answers its document.
  json::Value cache(std::string_view brand, std::string_view sections) {
    // Doubled braces are literal ones to fmt. Brand and sections go in unescaped, so the brand
    // must need no JSON escaping and the sections must already be a JSON array.
    const auto payload = fmt::format(R"({{"brands": [{{"brand": "{}", "sections": {}}}]}})", brand, sections);
    must(db.run("INSERT OR REPLACE INTO catalog_cache VALUES (?1, '', ?2, '')", brand, payload));
    // The rebuild covers the whole table, so a test may cache two brands one after the other and
    // look up both.
    must(rebuild_catalog_index(db));
    return parsed(payload);
  }

  /// The item "tea" with one more member.
  ResolvedCatalogItem tea_with(std::string_view member) {
    // The member is raw JSON text, key included. It comes last so that one repeating "name" takes
    // the place of "Tea"; the language test depends on that.
    json::Value tea = parsed(fmt::format(R"({{"id": "tea", "name": "Tea", "priceMinor": 250, {}}})", member));
    cache("cafe", fmt::format(R"([{{"id": "drinks", "items": [{}]}}])", tea.dump()));
    return must(load_catalog_item(db, "cafe", "tea")).item.value();
  }

  std::string scan(std::string_view code) { return json::to_text(must(lookup_catalog_barcode(db, code))); }
};

TEST_F(Catalog, OldPriceKeysAreRenamedAtAnyDepth) {
  // The entries 1 and "odd" are no objects and pass through untouched. Where old and new key meet,
  // the old one's value wins: priceTetri 5 replaces priceMinor 9.
  const auto menu = must(normalise_catalog(R"({"brands": [1, {"sections": [{"sections": [{"items": [
      "odd", {"priceTetri": 5, "priceMinor": 9, "modifications": [{"options": [{"priceDeltaTetri": 2}]}]}]}]}]}]})"));
  EXPECT_EQ(menu.text, R"({"brands":[1,{"sections":[{"sections":[{"items":["odd",)"
                       R"({"modifications":[{"options":[{"priceDeltaMinor":2}]}],"priceMinor":5}]}]}]}]})");
  EXPECT_THAT(error_of(normalise_catalog("soup")), testing::StartsWith("menu payload is not JSON: "));
}

TEST_F(Catalog, WhatDoesNotReadIsLeftOutAndTheRestSells) {
  // A row that is not JSON must not stop the rebuild for the other brands.
  must(db.run("INSERT INTO catalog_cache VALUES ('torn', '', '{', '')"));
  // Of the entries, only tea is left: "text" is no item, "unpriced" has no price and "numeric" has
  // a barcode that is no string. Tea comes twice, and the later one, in the short form of id, name
  // and price, replaces the first.
  cache(
      "cafe",
      R"([{"id": "top", "items": ["text", {"id": "unpriced", "name": ""}, {"id": "tea", "name": "", "priceMinor": 1},
                                            {"id": "numeric", "name": "", "priceMinor": 1, "barcodes": [123]}],
                     "sections": [{"id": "inner", "items": [["tea", "Tea", 300]]}]}])");
  const auto tea = must(load_catalog_item(db, "cafe", "tea")).item.value();
  EXPECT_EQ(tea.section_id, "inner");
  EXPECT_EQ(tea.price_minor, 300);
  // The short form has no place for these flags, so both take their default of true.
  EXPECT_TRUE(tea.in_stock && tea.active);
  EXPECT_EQ(must(db.one<i64>("SELECT COUNT(*) FROM catalog_items")), 1);
  // Tells an item missing from a cached menu apart from a brand that has no menu at all.
  EXPECT_TRUE(must(load_catalog_item(db, "cafe", "unpriced")).has_menu);
  EXPECT_FALSE(must(load_catalog_item(db, "bakery", "tea")).has_menu);
}

TEST_F(Catalog, ARowIndexesOnlyTheEntriesOfItsOwnBrand) {
  // The row belongs to cafe, so the shop entry inside it is dropped, while both cafe entries count
  // and not just the first.
  must(db.run(R"(INSERT INTO catalog_cache VALUES ('cafe', '', ?1, ''))",
              R"({"brands": [{"brand": "cafe", "sections": [{"id": "a", "items": [["tea", "Tea", 1]]}]},
                             {"brand": "shop", "sections": [{"id": "b", "items": [["gum", "Gum", 1]]}]},
                             {"brand": "cafe", "sections": [{"id": "c", "items": [["pie", "Pie", 1]]}]}]})"));
  must(rebuild_catalog_index(db));
  EXPECT_EQ(must(db.all<std::string>("SELECT brand || '/' || catalog_item_id FROM catalog_items ORDER BY 1")),
            (std::vector<std::string>{"cafe/pie", "cafe/tea"}));
  EXPECT_THAT(must(brand_catalog_sections(db, "cafe", "c")), testing::ElementsAre("c"));
  EXPECT_THAT(must(brand_catalog_sections(db, "cafe", "b")), testing::IsEmpty());
}

TEST_F(Catalog, AScanNeverPicksAmongItems) {
  // "40 06" and "4006" come to the same code on the same item, which must still count as one
  // match. "7" is shared with the next brand's item, and the blank code must match nothing.
  cache(
      "shop",
      R"([{"items": [{"id": "gum", "name": "", "priceMinor": 1, "barcodes": ["40 06", {"code": "4006"}, "7", " "]}]}])");
  cache(
      "cafe",
      R"([{"items": [{"id": "tea", "name": "", "priceMinor": 1, "barcodes": [{"code": "7", "kind": "internal"}]}]}])");
  // The escape takes exactly four hex digits, so this is 4, a no-break space, 006 and a newline.
  // With the whitespace gone it reads 4006.
  EXPECT_EQ(scan("4\u00a0006\n"), R"({"kind":"one","value":{"brand":"shop","catalog_item_id":"gum"}})");
  // A code of kind "internal" counts like a plain one. The candidates come sorted, cafe before
  // shop, although shop was cached first.
  EXPECT_EQ(scan("7"), R"({"kind":"ambiguous","value":[["cafe","tea"],["shop","gum"]]})");
  EXPECT_EQ(scan(" "), R"({"kind":"none"})");
}

TEST_F(Catalog, AnIndexThatLostItsBarcodesIsIncomplete) {
  const auto plain = cache("cafe", R"([{"items": [["tea", "Tea", 1]]}])");
  const auto coded = cache(
      "shop",
      R"([{"sections": [{"items": [{"id": "a", "name": "", "priceMinor": 1, "barcodes": [{"code": "1"}]}]}]}])");
  // Must hold before the deletion, or the false below would prove nothing.
  EXPECT_TRUE(must(brand_is_indexed(db, "shop", coded)));
  must(db.run("DELETE FROM catalog_barcodes"));
  EXPECT_FALSE(must(brand_is_indexed(db, "shop", coded)));
  // This menu has no barcodes, so an empty barcode table is still complete for it.
  EXPECT_TRUE(must(brand_is_indexed(db, "cafe", plain)));
}

TEST_F(Catalog, NamesComeInTheCatalogsFirstLanguage) {
  // Tags match by language alone: region, letter case and the choice of hyphen or underscore make
  // no difference, so "EN_us" serves "en".
  const std::string_view name = R"("name": {"ka-GE": "ჩაი", "EN_us": "Tea", "de": "Tee"})";
  EXPECT_EQ(tea_with(name).name, "Tea");
  set("catalog.languages", R"(["ka", "en"])");
  EXPECT_EQ(tea_with(name).name, "ჩაი");
  // Neither ka nor en is there, so any other language will do, but the blank German name is passed
  // over.
  EXPECT_EQ(tea_with(R"("name": {"de": " ", "fr": "Thé"})").name, "Thé");
  // A name that is neither text nor a language map gives way to the item's id.
  EXPECT_EQ(tea_with(R"("name": 42)").name, "tea");
}

TEST_F(Catalog, LooselyTypedKeysAreReadWithCaution) {
  // Only a plain zero, a blank, null or false means no age limit.
  for (const std::string age : {"0", "\" 0 \"", "\"\"", "null", "false"}) {
    EXPECT_FALSE(tea_with("\"minimumAge\": " + age).age_restricted) << age;
  }
  // Whatever else is stored restricts the item, even "00" or an empty list, so an unclear value
  // leans towards asking for age.
  for (const std::string age : {"18", "\"18\"", "\"00\"", "true", "[]"}) {
    EXPECT_TRUE(tea_with("\"minimumAge\": " + age).age_restricted) << age;
  }
  EXPECT_FALSE(tea_with(R"("active": false)").active);
  // The text "false" is not the boolean, so the item keeps its default and stays active.
  EXPECT_TRUE(tea_with(R"("active": "false")").active);
  EXPECT_EQ(tea_with(R"("priceBasis": -5)").price_basis, 1);
  EXPECT_EQ(tea_with(R"("soldBy": "KG ")").measure, "kg");
  EXPECT_EQ(tea_with(R"("soldBy": "bottle")").measure, std::nullopt);
  // A unit has to match whole: "kgs" is not taken for "kg".
  EXPECT_EQ(tea_with(R"("soldBy": "kgs")").measure, std::nullopt);
}

TEST_F(Catalog, OptionsCarryTheirDefaultsAndStock) {
  // The options of both modifications end up in one list, in menu order: small, milk, honey.
  const auto options = tea_with(R"("modifications": [
      {"slug": "size", "type": "choose-one", "defaults": ["small"], "options": [{"slug": "small"}]},
      {"slug": "extras", "defaults": ["milk"], "options": [
          {"slug": "milk", "priceDeltaTetri": 30,
           "stockComponents": [{"unit": "a"}, {"unit": "b", "per": 2}, {"unit": "c", "per": 2, "perMilli": 50}]},
          {"slug": "honey"}]}])")
                           .options;
  ASSERT_EQ(options.size(), 3U);
  // Small is a default too, but of a choose-one modification, and is not preselected; milk, whose
  // modification names no type, is.
  EXPECT_FALSE(options[0].preselected);
  EXPECT_TRUE(options[1].preselected);
  EXPECT_FALSE(options[2].preselected);
  EXPECT_EQ(options[1].price_delta_minor, 30);
  // Amounts are in thousandths: no amount means 1000, "per" 2 gives 2000, and "perMilli" 50 is
  // taken as it stands even beside a "per".
  EXPECT_EQ(options[1].stock_components,
            (std::vector<StampedStockComponent>{{"a", 1000}, {"b", 2000}, {"c", 50}}));
}

TEST_F(Catalog, ASectionsPathFollowsTheCachedMenu) {
  // The section above "lost" has no id, so no full path can be given and the answer is empty.
  cache("cafe",
        R"([{"sections": [{"id": "lost"}]}, {"id": "drinks", "sections": [{"id": "hot"}, {"id": "cold"}]}])");
  EXPECT_THAT(must(brand_catalog_sections(db, "cafe", "cold")), testing::ElementsAre("drinks", "cold"));
  EXPECT_THAT(must(brand_catalog_sections(db, "cafe", "lost")), testing::IsEmpty());
  // Caching the brand again moves "cold" under another parent, and the old path through "drinks"
  // must not survive.
  cache("cafe", R"([{"id": "summer", "sections": [{"id": "cold"}]}])");
  EXPECT_THAT(must(brand_catalog_sections(db, "cafe", "cold")), testing::ElementsAre("summer", "cold"));
}

}  // namespace
}  // namespace tessaron::config
