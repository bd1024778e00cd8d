/*
 * Opens a new database in a temporary folder and checks that each listed table passes the check
 * against it, naming one that fails.
 */
#include "db/database.h"
#include "projection/stored/tables.h"
#include "support/support.h"

namespace tessaron::test {
namespace {

TEST(StoredTables, EveryRecordThatTheProjectionWritesFitsItsTable) {
  TempDir folder;
  auto db = must(db::open_database(folder / "venue.db"));
  for (const auto& table : projection::stored_tables())
    EXPECT_EQ(error_of(db::check_table(db, table)), "(no error)") << table.table;
}

}  // namespace
}  // namespace tessaron::test
