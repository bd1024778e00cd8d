/*
 * Backs the database up before a start opens it and stamps it afterwards. Both functions return
 * nothing and only log their failures, so the start goes on in any case.
 */
#include "app/device_database.h"

#include "app/application.h"
#include "app/device_profile.h"
#include "base/clock.h"
#include "base/log.h"
#include "base/version.h"
#include "storage/disk.h"
#include "storage/stamps.h"

namespace tessaron::app {

// Success has two forms: an empty answer means that no backup was called for, and only a backup
// that was made is logged with its path.
void record_migration_backup(Application& application, const fs::path& database) {
  // Practice has no place among the backups of the real books.
  if (database.filename() == training_database_file) return;

  const storage::Backups backups(application.data_directory());
  const auto backup = storage::backup_before_migration(database, backups, application.clock().now());
  if (!backup) {
    log::error("could not back up {} before migrating: {}", database.string(),
               storage::fault_text(backup.error()));
  } else if (*backup) {
    log::info("backed up to {} before migrating to v{}", (*backup)->path, app_version());
  }
}

// The two stamps are independent: when the version cannot be recorded, the creation date is still
// tried.
void stamp_database(Application& application, db::Connection& db) {
  if (const auto stamped = storage::stamp_schema_version(db); !stamped) {
    log::warn("could not record the migrating app version: {}", stamped.error().message);
  }
  if (const auto stamped =
          storage::stamp_database_created_at(db, timestamp_to_the_second(application.clock().now()));
      !stamped) {
    log::warn("could not record the database creation date: {}", stamped.error().message);
  }
}

}  // namespace tessaron::app
