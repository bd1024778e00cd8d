#include "db/checkpoint_hold.h"

#include "db/database.h"
#include "support/support.h"

namespace tessaron::db {
namespace {

using test::must;

/// A file with a table of notes and no write-ahead log beside it.
class CheckpointHoldTest : public testing::Test {
 protected:
  CheckpointHoldTest() {
    must(must(open_database(file)).run_script("CREATE TABLE notes (text TEXT)"));
    EXPECT_FALSE(fs::exists(log));
  }

  /// A note longer than the log that SQLite lets a commit leave before it checkpoints, 1000 pages.
  static Result<> add_long_note(Connection& db) {
    return db.run("INSERT INTO notes VALUES (?1)", std::string(5 << 20, 'x'));
  }

  i64 notes() { return must(must(Connection::open(file)).one<i64>("SELECT COUNT(*) FROM notes")); }

  const test::TempDir folder;
  const fs::path file = folder / "venue.db";
  const fs::path log = file.string() + "-wal";
};

TEST_F(CheckpointHoldTest, KeepsWhatConnectionsWriteInTheLogThroughALongLogAndTheirClose) {
  const auto found = must(read_file(file));
  {
    const CheckpointHold hold;
    auto writer = must(open_database(file));
    auto reader = must(Connection::open(file, Access::ReadOnly));
    must(add_long_note(writer));
    EXPECT_EQ(must(reader.one<i64>("SELECT COUNT(*) FROM notes")), 1);
  }
  EXPECT_TRUE(must(read_file(file)) == found);
  ASSERT_TRUE(fs::exists(log));

  // The log is the file's: a connection after the hold reads it, and copies it in as it closes.
  EXPECT_EQ(notes(), 1);
  EXPECT_FALSE(fs::exists(log));
  EXPECT_TRUE(must(read_file(file)) != found);
}

TEST_F(CheckpointHoldTest, ConnectionsOpenedUnderAHoldCheckpointOnceNoHoldLives) {
  const auto found = must(read_file(file));
  std::vector<int> told;
  {
    std::optional<CheckpointHold> first(std::in_place);
    auto writer = must(open_database(file));
    auto by_hand = must(open_database(file));
    by_hand.checkpoint_by_hand([&](int pages) { told.push_back(pages); });
    {
      const CheckpointHold second;
      first.reset();
      must(add_long_note(writer));
      must(by_hand.run("INSERT INTO notes VALUES ('held')"));
    }
    EXPECT_TRUE(must(read_file(file)) == found);
    EXPECT_TRUE(told.empty());

    // The writer's next long commit copies the log into the file, and the other's owner hears of its commit.
    must(add_long_note(writer));
    EXPECT_TRUE(must(read_file(file)) != found);
    must(by_hand.run("INSERT INTO notes VALUES ('free')"));
    EXPECT_EQ(told.size(), 1);
  }
  EXPECT_FALSE(fs::exists(log));
  EXPECT_EQ(notes(), 4);
}

}  // namespace
}  // namespace tessaron::db
