#include "config/catalog_index.h"
#include "config/reference_tables.h"
#include "engine/admin/ledgers.h"
#include "engine/core/engine.h"
#include "engine/core/venue_database.h"
#include "lan/replica/offline_buffer.h"
#include "lan/replica/replica_store.h"
#include "media/image_cache.h"
#include "projection/stored/customers.h"
#include "projection/stored/tables.h"
#include "storage/photos.h"
#include "support/support.h"

namespace tessaron::test {
namespace {

/// Every table that a record writes, with that record; a table that several records write appears once for
/// each. The projection's own are those of `projection::stored_tables`.
std::vector<db::TableRecord> every_table() {
  using namespace config::reference_table;
  std::vector<db::TableRecord> all(projection::stored_tables().begin(), projection::stored_tables().end());
  // One table to a line, so that two additions merge.
  // clang-format off
  all.insert(all.end(), {
      db::TableRecord::edits(projection::stored::customer_edits),
      db::TableRecord::edits(projection::stored::reservation_edits),
      engine::ledger::b2b_document_history,
      engine::ledger::b2b_documents,
      engine::ledger::close_queue,
      engine::ledger::email_outbox,
      catalog_cache,
      config::catalog_barcodes,
      config::catalog_items,
      device_registry,
      master_device,
      media::image_cache,
      lan::offline_commands,
      staff,
      synced_staff,
      venue_config,
  });
  // clang-format on
  return all;
}

/// Tables that no record writes, each for its reason.
const std::set<std::string, std::less<>> without_record = {
    // Its rows are this device's notes, one value to a key of `db::SyncKey`, read and written by that key.
    "sync_state",
};

Result<std::vector<std::string>> tables_of(db::Connection& db) {
  return db.all<std::string>(
      "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
      "ORDER BY name");
}

/// Fails for each table of the file that no record of `every_table` writes, and for each record that does
/// not fit its table.
void expect_every_table_fits_its_records(db::Connection& db) {
  const auto records = every_table();
  for (const auto& table : must(tables_of(db))) {
    if (without_record.contains(table)) continue;
    EXPECT_TRUE(std::ranges::any_of(records, [&](const auto& record) { return record.table == table; }))
        << table << " has no record that writes it";
  }
  for (const auto& table : records)
    EXPECT_EQ(error_of(db::check_table(db, table)), "(no error)") << table.table;
}

TEST(VenueTables, EveryTableOfAMastersFileIsWrittenFromARecordThatFitsIt) {
  TempDir folder;
  const auto engine = must(engine::Engine::open(folder / "tessaron.db", system_clock()));
  must(engine->read_latest([](db::Connection& db) -> Result<> {
    expect_every_table_fits_its_records(db);
    return {};
  }));
}

TEST(VenueTables, EveryTableOfAReplicasFileIsWrittenFromARecordThatFitsIt) {
  TempDir folder;
  const auto file = folder / "replica.db";
  const auto store = must(lan::ReplicaStore::open(file, must(engine::open_venue_database(file))));
  store->with_database([](db::Connection& db) { expect_every_table_fits_its_records(db); });
}

TEST(VenueTables, ABackupsManifestOfPicturesFitsItsRecord) {
  TempDir folder;
  auto snapshot = must(engine::open_venue_database(folder / "snapshot.db"));
  must(storage::strip_photos(snapshot));
  EXPECT_EQ(error_of(db::check_table(snapshot, storage::photo_manifest)), "(no error)");
}

}  // namespace
}  // namespace tessaron::test
