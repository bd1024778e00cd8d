#include "db/sqlite_setup.h"

#include <sqlite3.h>
#include <unistd.h>

#include "db/connection.h"
#include "db/soundness.h"
#include "support/support.h"

namespace tessaron::db {
namespace {

// SQLite takes its settings only before it starts, and a start looks at its file for damage before any
// connection opens. The settings hold all the same: among them, SQLite keeps no tally of its memory, which
// it would otherwise count for each connection that is open.
TEST(SqliteSetup, HoldsWhenALookForDamageIsTheFirstUseOfSqlite) {
  // A process of its own, in which nothing has started SQLite yet.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const test::TempDir folder;
  const auto file = folder / "tessaron.db";
  test::must(write_file_atomically(file, "not a database at all"));
  EXPECT_EXIT(
      {
        const auto damage = find_damage(file, Scrutiny::Schema);
        auto db = Connection::open(":memory:");
        const bool used = db && db->run_script("CREATE TABLE plates (name)");
        const bool untallied = sqlite3_memory_used() == 0;
        ::_exit(damage && *damage == "file is not a database" && used && untallied ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tessaron::db
