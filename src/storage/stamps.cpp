/*
 * Keeps a database file's notes about itself in its sync state and uses them around a migration. A
 * file that another version stamped is backed up under the reason "migration", and putting back
 * finds such a backup by reason, version and time. The new stamp must be written after the backup,
 * because a file that carries the running version's stamp is taken to need none.
 */
#include "storage/stamps.h"

#include "base/version.h"
#include "db/sync_state.h"
#include "storage/database_file.h"
#include "storage/disk.h"
#include "storage/names.h"
#include "storage/stream.h"

namespace tessaron::storage {
namespace {

Result<bool> holds_events(db::Connection& db) {
  if (!TRY(has_table(db, "order_events"))) return false;
  return db.exists("SELECT 1 FROM order_events");
}

Result<bool> is_of_another_version(const fs::path& database) {
  if (!is_present(database)) return false;
  auto db = TRY(db::Connection::open(database));
  if (TRY(has_table(db, "sync_state"))) {
    if (const auto stamp = TRY(db::read_sync_state(db, db::SyncKey::schema_app_version)))
      return *stamp != app_version();
  }
  // Without a stamp the events decide, so a new or empty file needs no backup.
  return holds_events(db);
}

}  // namespace

Result<std::optional<BackupFile>> backup_before_migration(const fs::path& database, const Backups& backups,
                                                          Instant now) {
  if (!TRY(is_of_another_version(database))) return std::nullopt;
  return backups.take(database, now, "migration");
}

Result<bool> put_back_migration_backup(const fs::path& database, const Backups& backups,
                                       std::string_view version, std::string_view since) {
  // As a backup's name carries it.
  const auto named = read_backup_name(backup_stem(Instant{}, version, "migration") + ".db").app_version;
  const auto taken = TRY(backups.list());
  // The first match is taken, so it is the newest only while the list runs newest first.
  const auto backup = std::ranges::find_if(taken, [&](const BackupFile& each) {
    return each.reason == "migration" && each.app_version == named && each.created_at >= since;
  });
  if (backup == taken.end()) return false;
  // The backup is poured out beside the database first, so that a failed read leaves the database
  // as it was.
  const auto copy = fs::path(database.string() + ".putting-back");
  discard_database(copy);
  TRY(save_stream(copy, [&](Sink& sink) { return pour_file(backup->path, sink); }));
  TRY(replace_database(database, copy));
  return true;
}

Result<> stamp_schema_version(db::Connection& db) {
  return db::write_sync_state(db, db::SyncKey::schema_app_version, app_version());
}

Result<> stamp_database_created_at(db::Connection& db, std::string_view now) {
  if (TRY(db::read_sync_state(db, db::SyncKey::created_at)) || TRY(holds_events(db))) return {};
  return db::write_sync_state(db, db::SyncKey::created_at, now);
}

}  // namespace tessaron::storage
