/*
 * Pins each key to its stored text from both sides: a row planted by plain SQL has to be readable
 * through the key, and a write through the key has to land in that same row.
 */
#include "db/sync_state.h"
#include "db/database.h"
#include "support/support.h"

namespace tessaron::test {
namespace {

using db::SyncKey;

// Files in use hold their notes under these texts: a key that read another would lose what a device noted.
TEST(SyncState, EachKeyReadsTheRowThatFilesAlreadyHold) {
  TempDir folder;
  auto db = must(db::open_database(folder / "tessaron.db"));
  const std::pair<SyncKey, std::string_view> keys[] = {
      {SyncKey::master_device_id, "master_device_id"},
      {SyncKey::venue_epoch, "venue_epoch"},
      {SyncKey::replica_cursor, "replica_cursor"},
      {SyncKey::events_skipped, "events_skipped"},
      {SyncKey::created_at, "db.created_at"},
      {SyncKey::schema_app_version, "schema.app_version"},
      {SyncKey::offsite_covered_date, "backup.offsite.covered_date"},
      {SyncKey::offsite_last_ok, "backup.offsite.last_ok"},
      {SyncKey::offsite_last_archive, "backup.offsite.last_archive"},
      {SyncKey::offsite_last_error, "backup.offsite.last_error"},
      {SyncKey::promoted_at_seq(3), "promoted_at_seq.3"},
  };
  for (const auto& [key, text] : keys) {
    // The literal text goes in here, so a key whose own text had drifted would find no row on the
    // next line.
    must(db.run("INSERT INTO sync_state (key, value) VALUES (?1, 'noted')", text));
    EXPECT_EQ(must(db::read_sync_state(db, key)), "noted") << text;
    must(db::write_sync_state(db, key, "changed"));
    // A write under some other text would leave "noted" standing in this row.
    EXPECT_EQ(must(db.one<std::string>("SELECT value FROM sync_state WHERE key = ?1", text)), "changed");
  }
  // The number is part of the key: the loop stored only promoted_at_seq.3, and a row that is
  // absent reads as nullopt, not as an error.
  EXPECT_EQ(must(db::read_sync_state(db, SyncKey::promoted_at_seq(4))), std::nullopt);
}

}  // namespace
}  // namespace tessaron::test
