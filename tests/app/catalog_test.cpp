#include "engine/core/engine.h"
#include "support/app/app_test.h"

namespace tessaron::test {
namespace {

using Catalog = AppTest;

TEST_F(Catalog, IsStoredOnceAndIndexedAfreshAtEveryStart) {
  invoke("setup_master");
  const std::string menu = R"({"brands": [{"brand": "shop", "sections": [
      {"items": [{"id": "gum", "name": "Gum", "priceTetri": 90, "barcodes": ["4006"]}]}]}]})";
  const auto arguments = fmt::format(R"({{"brand": "shop", "etag": "1", "payload": {}}})", json::quote(menu));
  EXPECT_EQ(invoke("set_catalog_cache", arguments)[0]["type"], "catalog.updated");
  EXPECT_EQ(invoke("set_catalog_cache", arguments), parsed("[]"));
  EXPECT_THAT(failure("set_catalog_cache", R"({"brand": "shop", "etag": "2", "payload": "soup"})"),
              testing::StartsWith("INVARIANT: menu payload is not JSON: "));
  EXPECT_THAT(invoke("get_catalog", R"({"brand": "shop"})").string_or(),
              testing::HasSubstr(R"("priceMinor":90)"));
  EXPECT_EQ(invoke("get_catalog", R"({"brand": "cafe"})"), nullptr);

  must(with_engine([](engine::Engine& engine) {
    return engine.write_unlogged([&](db::Connection& db) { return db.run("DELETE FROM catalog_barcodes"); });
  }));
  must(start());
  EXPECT_EQ(invoke("resolve_catalog_barcode", R"({"barcode": "40 06"})")["value"]["catalog_item_id"], "gum");
}

}  // namespace
}  // namespace tessaron::test
