/*
 * Stores a brand's menu in its normalised form and keeps the catalog index in step with it.
 */
#include "engine/catalog.h"

#include "config/catalog_document.h"
#include "config/catalog_index.h"
#include "model/reference.h"

namespace tessaron::engine {

Result<Events> store_catalog_cache(Engine& engine, const std::string& brand, const std::string& etag,
                                   std::string_view payload) {
  // Done before the change, so a payload that cannot be normalised leaves the stored menu alone.
  const auto menu = TRY(config::normalise_catalog(payload));

  return engine.change(system_actor, [&](db::Connection& db) -> Result<Drafts> {
    // Has to be asked before the write below, after which it would always be true.
    const bool unchanged =
        TRY(db.exists("SELECT 1 FROM catalog_cache WHERE brand = ?1 AND etag = ?2 AND payload = ?3", brand,
                      etag, menu.text));
    // Runs for an unchanged menu too, to renew fetched_at.
    TRY(db.run(R"(
        INSERT INTO catalog_cache (brand, etag, payload, fetched_at) VALUES (?1, ?2, ?3, ?4)
        ON CONFLICT (brand) DO UPDATE SET etag = ?2, payload = ?3, fetched_at = ?4)",
               brand, etag, menu.text, timestamp(engine.clock().now())));

    // The index may lack a brand whose menu is unchanged, and is then rebuilt without an event.
    if (!unchanged || !TRY(config::brand_is_indexed(db, brand, menu.document))) {
      TRY(config::rebuild_catalog_index(db));
    }
    if (unchanged) return Drafts{};
    return drafts(no_order, CatalogUpdatedPayload{.brand = brand, .etag = etag});
  });
}

}  // namespace tessaron::engine
