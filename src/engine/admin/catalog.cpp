#include "engine/admin/catalog.h"

#include <algorithm>

#include "config/catalog_document.h"
#include "config/catalog_index.h"
#include "config/reference_tables.h"
#include "model/reference.h"

namespace tessaron::engine {
namespace {

/// The index as it will stand once `brand` holds `menu`, and the menus that it was derived from.
struct PreparedIndex {
  config::CachedMenus menus;
  config::CatalogIndexRows rows;
};

/// Whether the cache holds this very menu under this tag for the brand.
Result<bool> holds_menu(db::Connection& db, const std::string& brand, const std::string& etag,
                        const config::NormalisedCatalog& menu) {
  return db.exists("SELECT 1 FROM catalog_cache WHERE brand = ?1 AND etag = ?2 AND payload = ?3", brand, etag,
                   menu.text);
}

config::CachedMenus by_brand(config::CachedMenus menus) {
  std::ranges::sort(menus);
  return menus;
}

/// Reading every brand's menu takes far longer than writing the rows, so it is done from the last committed
/// state while sales go on. None when that state needs no new index, or cannot be read: should the index be
/// due after all, it is then derived under the lock.
std::optional<PreparedIndex> prepare_index(Engine& engine, const std::string& brand, const std::string& etag,
                                           const config::NormalisedCatalog& menu) {
  auto menus = engine.readers().read([&](db::Connection& db) -> Result<std::optional<config::CachedMenus>> {
    const bool current =
        TRY(holds_menu(db, brand, etag, menu)) && TRY(config::brand_is_indexed(db, brand, menu.document));
    if (current) return std::nullopt;
    return TRY(config::cached_menus(db));
  });
  if (!menus) {
    log::warn("catalog: could not read the cached menus beside the writer: {}", menus.error().message);
    return std::nullopt;
  }
  if (!*menus) return std::nullopt;

  auto& known = **menus;
  const auto stored = std::ranges::find(known, brand, &config::CachedMenus::value_type::first);
  if (stored == known.end()) {
    known.emplace_back(brand, menu.text);
  } else {
    stored->second = menu.text;
  }
  auto rows = config::catalog_index_rows(known);
  return PreparedIndex{by_brand(std::move(known)), std::move(rows)};
}

}  // namespace

Result<Events> store_catalog_cache(Engine& engine, const std::string& brand, const std::string& etag,
                                   std::string_view payload) {
  const auto menu = TRY(config::normalise_catalog(payload));
  const auto prepared = prepare_index(engine, brand, etag, menu);

  return engine.change(system_actor, [&](db::Connection& db) -> Result<Drafts> {
    const bool unchanged = TRY(holds_menu(db, brand, etag, menu));
    TRY(db.upsert(
        config::reference_table::catalog_cache,
        {.brand = brand, .etag = etag, .payload = menu.text, .fetched_at = timestamp(engine.clock().now())}));

    if (!unchanged || !TRY(config::brand_is_indexed(db, brand, menu.document))) {
      // Another brand may have been stored since the menus were read.
      if (prepared && by_brand(TRY(config::cached_menus(db))) == prepared->menus) {
        TRY(config::write_catalog_index(db, prepared->rows));
      } else {
        TRY(config::rebuild_catalog_index(db));
      }
    }
    if (unchanged) return Drafts{};
    return drafts(no_order, CatalogUpdatedPayload{.brand = brand, .etag = etag});
  });
}

}  // namespace tessaron::engine
