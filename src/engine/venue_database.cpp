/*
 * Opens a venue's database file and keeps text notes by key in `sync_state`, the venue epoch among
 * them.
 */
#include "engine/venue_database.h"

#include "base/text.h"
#include "config/catalog_index.h"
#include "db/database.h"

namespace tessaron::engine {

Result<db::Connection> open_venue_database(const std::filesystem::path& file) {
  auto db = TRY(db::open_database(file));
  // The index is rebuilt on each open, and a failure here fails the open too.
  TRY(db.transaction([&] { return config::rebuild_catalog_index(db); }));
  return db;
}

Result<std::optional<std::string>> read_sync_state(db::Connection& db, std::string_view key) {
  return db.maybe<std::string>("SELECT value FROM sync_state WHERE key = ?1", key);
}

Result<> write_sync_state(db::Connection& db, std::string_view key, std::string_view value) {
  return db.run(
      "INSERT INTO sync_state (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = ?2", key,
      value);
}

Result<i64> read_venue_epoch(db::Connection& db) {
  const auto stored = TRY(read_sync_state(db, "venue_epoch"));
  // A missing note and one that is no integer both read as 0.
  return parse_integer(stored.value_or("")).value_or(0);
}

}  // namespace tessaron::engine
