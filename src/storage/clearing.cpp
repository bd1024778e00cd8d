/*
 * Deletes data from a database to different depths: the trading history, nearly everything, or
 * what a training copy must not carry. The deletions and the raised venue epoch share one
 * transaction, so that neither is committed without the other. The training copy starts with the
 * history deletion, then overwrites settings and clears further tables.
 */
#include "storage/clearing.h"

#include "config/reference_tables.h"
#include "config/venue_settings.h"
#include "db/sync_state.h"
#include "engine/core/venue_database.h"
#include "projection/read_model.h"

namespace tessaron::storage {
namespace {

/// A copy for training reaches nothing outside: no network, devices, mail, revenue service or updates.
config::SettingEntries training_settings() {
  using config::entry;
  // The values are written out rather than the rows deleted, so that the result does not depend on
  // what a missing setting defaults to.
  return {entry(settings::lan_enabled, false),
          entry(settings::lan_advertise, false),
          entry(settings::agent_enabled, false),
          entry(settings::intake_enabled, false),
          entry(settings::email_enabled, false),
          entry(settings::b2b_enabled, false),
          entry(settings::fiscal_path, std::string("none")),
          config::text_entry(settings::payment_terminals, "[]"),
          entry(settings::kiosk_enabled, false),
          entry(settings::telemetry_enabled, false),
          entry(settings::cameras_enabled, false),
          entry(settings::update_auto_check, false)};
}

// Reads the epoch and writes it back one higher, 4 becoming 5, without a transaction of its own:
// call it inside the one that deletes.
Result<i64> open_next_epoch(db::Connection& db) {
  const auto epoch = TRY(engine::read_venue_epoch(db)) + 1;
  TRY(db::write_sync_state(db, db::SyncKey::venue_epoch, std::to_string(epoch)));
  return epoch;
}

}  // namespace

Result<ClearedHistory> delete_trading_history(db::Connection& db) {
  return db.transaction([&]() -> Result<ClearedHistory> {
    // Counted before the deletions, since the counts report what was removed. The new epoch is
    // filled in at the end.
    auto cleared = TRY(db.one<ClearedHistory>(
        "SELECT (SELECT COUNT(*) FROM order_events) AS events, (SELECT COUNT(*) FROM orders) AS orders"));
    TRY(projection::clear_read_tables(db));
    TRY(db.run_script(R"sql(
        DELETE FROM order_events;
        DELETE FROM close_queue;
        DELETE FROM offline_commands;)sql"));
    // Only these two entries go with the log; the rest of the sync state stays, the epoch
    // included.
    TRY(db::erase_sync_state(db, {db::SyncKey::replica_cursor, db::SyncKey::events_skipped}));
    cleared.new_epoch = TRY(open_next_epoch(db));
    return cleared;
  });
}

Result<> wipe_local_data(db::Connection& db) {
  // SQLite lists the shadow tables behind a virtual table under a type of their own, so they are
  // left out here and change only through their virtual table. The sync state is left out because
  // it is trimmed separately at the end.
  const auto tables = TRY(db.all<std::string>(R"sql(
      SELECT name FROM pragma_table_list
      WHERE schema = 'main' AND type IN ('table', 'virtual')
        AND name NOT LIKE 'sqlite_%' AND name <> 'sync_state')sql"));
  return db.transaction([&]() -> Result<> {
    // Foreign keys are then checked at commit instead of after each statement, so the tables can
    // be emptied in any order. SQLite switches this off again when the transaction ends, so it has
    // to be set inside.
    TRY(db.run_script("PRAGMA defer_foreign_keys = ON"));
    TRY(projection::clear_read_tables(db));  // In an order that spares SQLite the search for orphans.
    for (const auto& table : tables) TRY(db.run_script("DELETE FROM " + db::quote_identifier(table)));
    TRY(open_next_epoch(db));
    return db::keep_only_sync_state(db, {db::SyncKey::created_at, db::SyncKey::venue_epoch});
  });
}

Result<> prepare_training_copy(db::Connection& db) {
  return db.transaction([&]() -> Result<> {
    // This opens a transaction within the outer one, so it relies on db.transaction being able to
    // nest.
    TRY(delete_trading_history(db));
    for (const auto& [key, value] : training_settings())
      TRY(db.upsert(config::reference_table::venue_config, {.key = key, .value = value}));
    // The prefix is compared literally, whereas LIKE would treat "_" as a wildcard. The added dot
    // limits it to keys below the prefix: for "k", "k.a" goes, while "k" and "kx.a" stay.
    TRY(db.run("DELETE FROM venue_config WHERE substr(key, 1, length(?1)) = ?1",
               std::string(settings::backup_keys.key) + "."));
    return db.run_script(R"sql(
        DELETE FROM email_outbox;
        DELETE FROM b2b_document_history;
        DELETE FROM b2b_documents;)sql");
  });
}

}  // namespace tessaron::storage
