#include "engine/core/venue_database.h"

#include "base/text.h"
#include "config/catalog_index.h"
#include "db/database.h"

namespace tessaron::engine {

Result<db::Connection> open_venue_database(const std::filesystem::path& file) {
  auto db = TRY(db::open_database(file));
  TRY(db.transaction([&] { return config::rebuild_catalog_index(db); }));
  return db;
}

Result<i64> read_venue_epoch(db::Connection& db) {
  const auto stored = TRY(db::read_sync_state(db, db::SyncKey::venue_epoch));
  return parse_integer(stored.value_or("")).value_or(0);
}

}  // namespace tessaron::engine
