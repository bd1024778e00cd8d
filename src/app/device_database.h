#pragma once

#include "base/files.h"
#include "db/connection.h"

/// What a start does around the opening of the device's database. No failure here keeps a till from trading.
namespace tessaron::app {

class Application;

/// Before the file is opened: backs it up if another version wrote it.
void record_migration_backup(Application& application, const fs::path& database);

/// Once it is open, and before the first event: notes this version, and the date of a new file.
void stamp_database(Application& application, db::Connection& db);

}  // namespace tessaron::app
