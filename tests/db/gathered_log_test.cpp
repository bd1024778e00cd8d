#include "db/gathered_log.h"

#include "db/connection.h"
#include "support/support.h"

namespace tessaron::db {
namespace {

using test::must;

/// A writer that gathers its log's writes, and a reader of SQLite's own beside it, which learns of each
/// commit only from the log's index.
class GatheredLogTest : public testing::TestWithParam<const char*> {
 protected:
  GatheredLogTest() {
    must(
        writer.run_script(fmt::format("PRAGMA journal_mode = WAL; PRAGMA synchronous = {};"
                                      "CREATE TABLE rows (id INTEGER PRIMARY KEY, body TEXT);"
                                      "CREATE INDEX rows_by_body ON rows (body);",
                                      GetParam())));
  }

  /// Adds `count` rows of a kilobyte each in one transaction.
  Result<> add(i64 count) {
    return writer.transaction([&]() -> Result<> {
      for (i64 row = 0; row < count; ++row) {
        TRY(writer.run("INSERT INTO rows (body) VALUES (printf('%d-%.1000c', ?1, 'x'))", next++));
      }
      return {};
    });
  }

  i64 rows_read() { return must(reader.one<i64>("SELECT count(*) FROM rows")); }

  test::TempDir directory;
  Connection writer = must(Connection::open(directory / "file.db", Access::ReadWrite, LogWrites::Gathered));
  Connection reader = must(Connection::open(directory / "file.db", Access::ReadOnly));
  i64 next = 0;
};

TEST_P(GatheredLogTest, EveryCommitIsWholeInTheFileBeforeAnotherConnectionLearnsOfIt) {
  // One row; past one write of SQLite's own file (128 KiB); past what is ever held (1 MiB); and with a cache
  // so small that the transaction spills its pages to the log long before it commits.
  i64 expected = 0;
  for (const i64 count : {1, 1, 300, 1500}) {
    must(add(count));
    expected += count;
    EXPECT_EQ(rows_read(), expected);
  }
  must(writer.run_script("PRAGMA cache_size = 20"));
  must(add(2000));
  expected += 2000;
  EXPECT_EQ(rows_read(), expected);
  // Pages spilled, then written again in the same transaction, and one that is rolled back after spilling.
  must(writer.transaction([&]() -> Result<> {
    TRY(writer.run("UPDATE rows SET body = body || 'y'"));
    return writer.run("UPDATE rows SET body = body || 'z' WHERE id % 2 = 0");
  }));
  EXPECT_EQ(must(reader.one<i64>("SELECT count(*) FROM rows WHERE body LIKE '%yz'")), expected / 2);
  EXPECT_FALSE(writer.transaction([&]() -> Result<> {
    TRY(writer.run("DELETE FROM rows"));
    TRY(add(500));
    return invariant("taken back");
  }));
  EXPECT_EQ(rows_read(), expected);
  must(add(1));
  expected += 1;
  EXPECT_EQ(rows_read(), expected);
  EXPECT_EQ(must(reader.one<std::string>("PRAGMA integrity_check")), "ok");

  // What the log held is read back from the file alone once the writer is gone.
  writer = must(Connection::open(":memory:"));
  reader = must(Connection::open(directory / "file.db"));
  EXPECT_EQ(must(reader.one<std::string>("PRAGMA integrity_check")), "ok");
  EXPECT_EQ(rows_read(), expected);
}

INSTANTIATE_TEST_SUITE_P(Synchronous, GatheredLogTest, testing::Values("FULL", "NORMAL", "OFF"));

}  // namespace
}  // namespace tessaron::db
