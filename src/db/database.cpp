#include "db/database.h"

#include "db/schema/backfill.h"
#include "db/schema/migration.h"

namespace tessaron::db {

Result<Connection> open_database(const std::filesystem::path& file) {
  auto db = TRY(Connection::open(file, Access::ReadWrite, LogWrites::Gathered));
  // The first statement reads the file, so this is where one that is no database shows; say which it is.
  if (auto set_up =
          db.run_script("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON;");
      !set_up) {
    return storage_error("{}: {}", set_up.error().message, file.string());
  }
  TRY(db.transaction([&]() -> Result<> {
    TRY(schema::migrate(db));
    return schema::backfill(db);
  }));
  return db;
}

}  // namespace tessaron::db
