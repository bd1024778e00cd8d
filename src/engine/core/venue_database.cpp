/*
 * Prepares a venue's database file for use and reads the epoch stored in it.
 */
#include "engine/core/venue_database.h"

#include "base/text.h"
#include "config/catalog_index.h"
#include "db/database.h"
#include "projection/order_tally.h"
#include "projection/read_model.h"

namespace tessaron::engine {

Result<db::Connection> open_venue_database(const std::filesystem::path& file) {
  // Runs on the path, before the database is opened.
  projection::discard_unfinished_rebuilds(file);
  auto db = TRY(db::open_database(file));
  // A failure here or in the next transaction fails the opening, and no connection is handed out.
  TRY(db.transaction([&] { return config::rebuild_catalog_index(db); }));
  // The engine fills them beside the sales.
  TRY(db.transaction([&] { return projection::begin_filling_tallies(db); }));
  return db;
}

Result<i64> read_venue_epoch(db::Connection& db) {
  const auto stored = TRY(db::read_sync_state(db, db::SyncKey::venue_epoch));
  if (!stored) return 0;
  if (const auto epoch = parse_integer(*stored)) return *epoch;
  // Unreadable text is refused, not taken as 0, which would pass for a venue that has stored no
  // epoch.
  return invariant("the venue's epoch is stored as '{}', which is no number", *stored);
}

}  // namespace tessaron::engine
