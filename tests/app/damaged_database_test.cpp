#include <sqlite3.h>

#include "base/version.h"
#include "support/app/safety_test.h"
#include "update/release_starts.h"
#include "update/releases.h"

namespace tessaron::test {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view refused =
    "not possible while the venue's data cannot be read — restore a backup first";

/// The master of "Café Roma" with one backup, whose file is then found damaged at a start.
class DamagedDatabase : public SafetyTest {
 protected:
  DamagedDatabase() {
    run_sql("INSERT INTO sync_state VALUES ('venue_epoch', '4')");
    clock.advance(1s);
    backup = invoke("create_backup")["name"].string_or();
    open_order();
  }

  /// Stops the device and writes over the first bytes of its file, where SQLite knows a database by.
  void damage_header() {
    application.reset();
    auto bytes = must(read_file(database));
    bytes.replace(0, 16, "not a database!!");
    must(write_file_atomically(database, bytes));
  }

  /// Stops the device and fills the page of its own notes with noise, which only a read of them meets.
  void damage_log_page() {
    application.reset();
    const auto page = root_page_of("sync_state");
    auto bytes = must(read_file(database));
    for (std::size_t at = 0; at < page_bytes; ++at)
      bytes[(page - 1) * page_bytes + at] = static_cast<char>(at * 7);
    must(write_file_atomically(database, bytes));
  }

  /// Stops the device and writes noise over the second half of the index that keeps each event's id once,
  /// deep in the file: the header and the schema read as they should, and the start meets the damage only
  /// once it appends its first event, after it has committed other changes.
  void damage_deep() {
    application.reset();
    const auto page = root_page_of("sqlite_autoindex_order_events_2");
    fold_log();
    auto bytes = must(read_file(database));
    for (std::size_t at = page_bytes / 2; at < page_bytes; ++at)
      bytes[(page - 1) * page_bytes + at] = static_cast<char>(at * 7);
    must(write_file_atomically(database, bytes));
  }

  /// Copies the write-ahead log that a stopped device leaves into the file, and removes it with its index.
  void fold_log() {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    ASSERT_FALSE(fs::exists(database.string() + "-wal"));
  }

  /// Leaves a write-ahead log beside the file, as a device that stopped without closing it does: one more
  /// commit, which no checkpoint has copied into the file, elsewhere than on the damaged page.
  void leave_log_as_a_crash_does() {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    EXPECT_EQ(sqlite3_exec(db, "UPDATE orders SET tab_name = 'Terrace'", nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
    ASSERT_TRUE(fs::exists(database.string() + "-wal"));
  }

  /// Whether a file holds these bytes, or where it first parts from them: a database is too long to print.
  static testing::AssertionResult holds(const fs::path& file, const std::string& bytes) {
    if (!fs::exists(file)) return testing::AssertionFailure() << file.filename() << " is missing";
    const auto held = must(read_file(file));
    if (held == bytes) return testing::AssertionSuccess();
    const auto parted = std::ranges::mismatch(held, bytes).in1 - held.begin();
    return testing::AssertionFailure() << file.filename() << " has " << held.size() << " bytes for "
                                       << bytes.size() << ", and parts from them at byte " << parted;
  }

  std::size_t root_page_of(const std::string& table) const {
    sqlite3* db = nullptr;
    sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = ?1", -1, &statement, nullptr);
    sqlite3_bind_text(statement, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    const auto page = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : 0;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    EXPECT_GT(page, 1);
    return static_cast<std::size_t>(page);
  }

  std::string restoring(const std::string& name) {
    return fmt::format(R"({{"name":{}}})", json::quote(name));
  }

  static constexpr std::size_t page_bytes = 4096;
  const fs::path database = data_directory / "tessaron.db";
  std::string backup;
};

TEST_F(DamagedDatabase, StartsOnThePageOfBackupsAndLeavesTheFileAsItLies) {
  damage_header();
  const auto damaged = must(read_file(database));
  launched_release = "9.9.9";
  must(start());

  const auto found = invoke("damaged_database");
  EXPECT_EQ(found["path"], database.string());
  EXPECT_EQ(found["bytes"], static_cast<i64>(damaged.size()));
  EXPECT_EQ(found["cause"], "file is not a database");
  EXPECT_EQ(found["backupsFolder"], (data_directory / "backups").string());
  EXPECT_EQ(invoke("list_backups")[0]["name"], backup);
  invoke("store_set", R"({"key":"user_preferences","value":{"language":"de"}})");
  EXPECT_EQ(invoke("store_get", R"({"key":"user_preferences"})")["language"], "de");

  for (const auto* command :
       {"get_staff", "database_stats", "create_backup", "setup_master", "get_device_profile"}) {
    EXPECT_EQ(failure(command), refused) << command;
  }
  EXPECT_EQ(failure("submit_command", R"({"command":{}})"), refused);

  application.reset();
  EXPECT_EQ(must(read_file(database)), damaged);
  for (const auto* journal : {"-wal", "-shm", "-journal"})
    EXPECT_FALSE(fs::exists(database.string() + journal));
  // Only a release that trades has come up; one that could not read its books may yet be gone back from.
  EXPECT_FALSE(update::is_release_up(update::releases_folder(data_directory), "9.9.9"));
}

TEST_F(DamagedDatabase, ADamagedBackupIsRefusedAndASoundOneTakesTheDamagedFilesPlace) {
  damage_header();
  must(write_file_atomically(database.string() + "-wal", "the log of the damaged file"));
  const auto damaged = must(read_file(database));
  const auto half = must(read_file(data_directory / "backups" / backup));
  const auto broken = "tessaron-20260314-110000Z-v1.0.0-manual.db";
  must(write_file_atomically(data_directory / "backups" / broken, half.substr(0, half.size() / 2)));
  must(start());

  const std::pair<std::string, std::string> refusals[] = {
      {broken, "this backup is damaged as well and cannot be restored — choose another"},
      {"../tessaron.db", "restore failed: not a backup file name: ../tessaron.db"},
      {"gone.db", "restore failed: no backup named gone.db"},
  };
  for (const auto& [name, refusal] : refusals)
    EXPECT_EQ(failure("restore_damaged_database", restoring(name)), refusal);
  EXPECT_EQ(must(read_file(database)), damaged);
  EXPECT_EQ(shell.restarts, 0);
  EXPECT_EQ(invoke("list_backups").array()->size(), 2);

  clock.advance(1min);
  invoke("restore_damaged_database", restoring(backup));
  EXPECT_EQ(failure("restore_damaged_database", restoring(backup)),
            "a backup has been restored already — the program is starting again");
  const auto aside = data_directory / "tessaron.db.damaged-20260314-120101Z";
  EXPECT_EQ(must(read_file(aside)), damaged);
  EXPECT_EQ(must(read_file(aside.string() + "-wal")), "the log of the damaged file");

  follow_restart();
  EXPECT_EQ(invoke("damaged_database"), parsed("null"));
  EXPECT_EQ(rows("SELECT COUNT(*) FROM orders"), "1");
  // Replicas may have followed the damaged file into its epoch, which the restored one leaves behind.
  EXPECT_EQ(invoke("database_stats")["epoch"], 5);
  EXPECT_EQ(failure("restore_damaged_database", restoring(backup)),
            "the venue's data can be read — restore a backup from the Data page instead");
}

TEST_F(DamagedDatabase, DamageThatOnlyTheStartMeetsOpensThePageToo) {
  damage_log_page();
  must(start());
  EXPECT_EQ(invoke("damaged_database")["cause"], "database disk image is malformed");
  invoke("restore_damaged_database", restoring(backup));
  follow_restart();
  EXPECT_EQ(rows("SELECT COUNT(*) FROM orders"), "1");
}

// The start writes to the file before it reads the damaged page; what it wrote must not reach the file, nor
// the log that a crash left beside it, which the restore then sets aside as they were found.
TEST_F(DamagedDatabase, DamageDeepInTheFileLeavesItAndItsLogByteForByte) {
  for (const bool crashed : {false, true}) {
    SCOPED_TRACE(crashed ? "with the log of a crash" : "closed");
    // As in the file of an earlier build, which lacks an index that the start then adds.
    run_sql("DROP INDEX idx_order_events_kiosk_maintenance");
    damage_deep();
    if (crashed) leave_log_as_a_crash_does();
    const auto log = database.string() + "-wal";
    const auto found = must(read_file(database));
    const auto found_log = crashed ? must(read_file(log)) : "";

    must(start());
    EXPECT_NE(invoke("damaged_database"), parsed("null"));
    EXPECT_TRUE(holds(database, found));
    if (crashed) {
      EXPECT_TRUE(holds(log, found_log));
    } else {
      EXPECT_FALSE(fs::exists(log));
    }
    EXPECT_FALSE(fs::exists(database.string() + "-shm"));

    clock.advance(1min);
    invoke("restore_damaged_database", restoring(backup));
    const auto aside =
        fmt::format("{}.damaged-{}", database.string(), format_utc(clock.now(), "%Y%m%d-%H%M%SZ"));
    EXPECT_TRUE(holds(aside, found));
    if (crashed) {
      EXPECT_TRUE(holds(aside + "-wal", found_log));
    } else {
      EXPECT_FALSE(fs::exists(aside + "-wal"));
    }
    follow_restart();
    EXPECT_EQ(rows("SELECT COUNT(*) FROM orders"), "1");
  }
}

TEST_F(DamagedDatabase, ATrainingCopyThatCannotBeReadStillStopsTheStart) {
  invoke("enter_training", signed_by_owner());
  follow_restart();
  application.reset();
  must(write_file_atomically(data_directory / "training.db", "not a database at all"));
  EXPECT_THAT(error_of(start()), testing::HasSubstr("file is not a database"));
}

}  // namespace
}  // namespace tessaron::test
