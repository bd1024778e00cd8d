#include "db/database.h"

#include "db/schema/backfill.h"
#include "db/schema/migration.h"

namespace tessaron::db {

Result<Connection> open_database(const std::filesystem::path& file) {
  auto db = TRY(Connection::open(file));
  TRY(db.run_script("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON;"));
  TRY(db.transaction([&]() -> Result<> {
    TRY(schema::migrate(db));
    return schema::backfill(db);
  }));
  return db;
}

}  // namespace tessaron::db
