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

TEST_F(DamagedDatabase, ATrainingCopyThatCannotBeReadStillStopsTheStart) {
  invoke("enter_training", signed_by_owner());
  follow_restart();
  application.reset();
  must(write_file_atomically(data_directory / "training.db", "not a database at all"));
  EXPECT_THAT(error_of(start()), testing::HasSubstr("file is not a database"));
}

}  // namespace
}  // namespace tessaron::test
