/*
 * Reads a brand's cached catalog, looks scanned codes up in it and replaces it. The two lookups go
 * through call.read, while the write goes through call.on_master to the engine, so a device that
 * is not the master can look things up but cannot store.
 */
#include "engine/admin/catalog.h"

#include "app/command.h"
#include "config/catalog_document.h"
#include "config/catalog_index.h"

namespace tessaron::app {
namespace {

Result<std::optional<std::string>> get_catalog(Call& call, const std::string& brand) {
  return call.read([&](db::Connection& db) { return config::catalog_payload_of_brand(db, brand); });
}
SLOW_COMMAND(get_catalog, "brand", "A brand's whole cached catalog as JSON text, or null.");

// No match and several matches are both answers inside the BarcodeHit, so a failed Result means
// that the lookup itself could not be done.
Result<BarcodeHit> resolve_catalog_barcode(Call& call, const std::string& barcode) {
  return call.read([&](db::Connection& db) { return config::lookup_catalog_barcode(db, barcode); });
}
COMMAND(resolve_catalog_barcode, "barcode", "What a scanned code names: no item, one item, or several.");

Result<engine::Events> set_catalog_cache(Call& call, const std::string& brand, const std::string& etag,
                                         const std::string& payload) {
  return call.on_master(
      [&](engine::Engine& engine) { return engine::store_catalog_cache(engine, brand, etag, payload); });
}
SLOW_COMMAND(set_catalog_cache, "brand,etag,payload",
             "Stores and indexes a brand's catalog. Answers no event when nothing changed. Master-only.");

}  // namespace
}  // namespace tessaron::app
