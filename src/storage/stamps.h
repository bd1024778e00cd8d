#pragma once

#include "db/connection.h"
#include "storage/backups.h"

/// What a database file notes about itself: when it was made, and which version last migrated it.
namespace tessaron::storage {

/// Backs up a file that another version wrote, before this one migrates it; none when there is no need.
Result<std::optional<BackupFile>> backup_before_migration(const fs::path& database, const Backups& backups,
                                                          Instant now);

/// Puts back the database as it was before `version` migrated it: the newest backup that this version took
/// for its migration at or after `since` (UTC, to the second). False when it took none then, which leaves the
/// file as it is. Nothing may have the database open; however early this ends, the file is wholly one or the
/// other.
Result<bool> put_back_migration_backup(const fs::path& database, const Backups& backups,
                                       std::string_view version, std::string_view since);

Result<> stamp_schema_version(db::Connection& db);

/// Once in a file's life, and never in one that already holds events, which is older than `now`.
Result<> stamp_database_created_at(db::Connection& db, std::string_view now);

}  // namespace tessaron::storage
