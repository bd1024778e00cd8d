/*
 * Takes, restores, exports, prunes and deletes local backups of a trading till, and checks the
 * books by counting orders. A restore takes effect only over a restart, so each successful one is
 * followed by `follow_restart` before the books are read. The clock stands still unless a test
 * advances it, which matters because a backup's name holds its time to the second.
 */
#include "base/version.h"
#include "engine/core/engine.h"
#include "support/app/safety_test.h"

namespace tessaron::test {
namespace {

using namespace std::chrono_literals;

class LocalBackups : public SafetyTest {
 protected:
  // The clock moves on first so that successive backups get different names.
  std::string back_up() {
    clock.advance(1s);
    return std::string(invoke("create_backup")["name"].string_or());
  }

  // The same signed arguments, a name and its actor, serve restoring, exporting and deleting.
  std::string restoring(const std::string& name) { return signed_by_owner({{"name", name}}); }
  std::string orders() { return rows("SELECT COUNT(*) FROM orders"); }

  const fs::path backups = data_directory / "backups";
};

TEST_F(LocalBackups, ARestoreBringsTheBooksBackInAnEpochThatNoReplicaHasSeen) {
  const auto name = back_up();
  open_order();
  // Written after the backup was taken, so the 5 seen below is one more than the epoch of the
  // books being replaced, not of those in the backup.
  run_sql("INSERT INTO sync_state VALUES ('venue_epoch', '4')");
  invoke("restore_backup", restoring(name));
  follow_restart();
  EXPECT_EQ(orders(), "1");
  EXPECT_EQ(invoke("database_stats")["epoch"], 5);

  // The restore first saved the books it was about to replace, so it can itself be undone.
  const auto undo = invoke("list_backups")[0];
  EXPECT_EQ(undo["reason"], "pre_restore");
  invoke("restore_backup", restoring(std::string(undo["name"].string_or())));
  follow_restart();
  EXPECT_EQ(orders(), "2");
  // Undoing goes forward as well: from 5 to 6, never back to the 4 held in that copy.
  EXPECT_EQ(invoke("database_stats")["epoch"], 6);
}

TEST_F(LocalBackups, ABadBackupIsRefusedWithTheTillStillTrading) {
  const auto sound = must(read_file(backups / back_up()));
  must(write_file_atomically(backups / "half.db", sound.substr(0, sound.size() / 2)));
  must(write_file_atomically(backups / "empty.db", ""));
  // SQLite itself rejects the file cut in half; the empty one gets past that and is caught by the
  // check for an event log.
  const std::pair<std::string, std::string> cases[] = {
      {"../tessaron.db", "not a backup file name: ../tessaron.db"},
      {"gone.db", "no backup named gone.db"},
      {"half.db", "sqlite: database disk image is malformed"},
      {"empty.db", "snapshot failed integrity check: it has no event log"},
  };
  for (const auto& [name, cause] : cases) {
    EXPECT_EQ(failure("restore_backup", restoring(name)), "restore failed: " + cause);
  }
  // A refused restore leaves the books writable and asks for no restart.
  open_order();
  EXPECT_EQ(shell.restarts, 0);
}

TEST_F(LocalBackups, OneThatCannotBeWrittenSaysSoAndLeavesNothing) {
  // A plain file where the directory belongs makes both writing and listing fail.
  must(write_file_atomically(backups, "in the way"));
  EXPECT_EQ(failure("create_backup", R"({"reason":"end of day"})"), "could not create backup");
  EXPECT_EQ(must(read_file(backups)), "in the way");
  EXPECT_THAT(failure("list_backups"), testing::StartsWith("could not list backups: io: "));
  open_order();
}

TEST_F(LocalBackups, ARestoreThatCannotSaveThePresentBooksGoesBackToThem) {
  const auto name = back_up();
  open_order();
  // The clock does not move, so these two use up the names a `pre_restore` backup can have in this
  // second. The restore's own copy then has none left.
  for (int twice = 0; twice < 2; ++twice) invoke("create_backup", R"({"reason":"pre_restore"})");
  EXPECT_EQ(failure("restore_backup", restoring(name)), "restore failed: sqlite: output file already exists");
  // The order opened after the backup is still there.
  EXPECT_EQ(orders(), "2");
}

TEST_F(LocalBackups, PruningKeepsTenAndTheOneBeingRestored) {
  const auto first = back_up();
  const auto second = back_up();
  for (int more = 0; more < 9; ++more) back_up();
  // Eleven backups were made, 1 + 1 + 9, so the oldest has gone.
  EXPECT_FALSE(fs::exists(backups / first));
  // Saving the present books makes an eleventh again. `second` is now the oldest and would be the
  // one pruned, were it not being restored.
  invoke("restore_backup", restoring(second));
  EXPECT_TRUE(fs::exists(backups / second));
}

TEST_F(LocalBackups, AreTakenWhileTheEngineIsBusy) {
  with_engine([&](engine::Engine& engine) {
    engine.write_unlogged([&](db::Connection&) {
      // Runs inside a write, with the engine held: a backup that waited for the engine would never
      // return. The clock began at 12:00:00 and `back_up` adds a second, hence 120001Z.
      EXPECT_EQ(back_up(), fmt::format("tessaron-20260314-120001Z-v{}-manual.db", app_version()));
    });
  });
}

TEST_F(LocalBackups, AreExportedUnderAFreeNameAndDeletedOnlyByTheirOwn) {
  const auto name = back_up();
  const auto stem = fs::path(name).stem().string();
  must(write_file_atomically(backups / (stem + ".txt"), "report"));
  EXPECT_EQ(invoke("export_backup", restoring(name)), (downloads / name).string());
  // The name is taken by the first export, so `-1` is added, and the text file beside the backup
  // is renamed to match.
  EXPECT_EQ(invoke("export_backup", restoring(name)), (downloads / (stem + "-1.db")).string());
  EXPECT_EQ(must(read_file(downloads / (stem + "-1.txt"))), "report");

  EXPECT_EQ(failure("delete_backup", restoring("../tessaron.db")),
            "could not delete backup: not a backup file name: ../tessaron.db");
  EXPECT_EQ(failure("delete_backup", R"({"name":"x.db","actorStaffId":"kds"})"),
            "FORBIDDEN: deleting a backup needs someone who may data.reset");
  invoke("delete_backup", restoring(name));
  EXPECT_EQ(invoke("list_backups"), parsed("[]"));
}

TEST_F(LocalBackups, OnlyAnotherVersionsFileIsBackedUpAtTheStart) {
  must(start());
  EXPECT_EQ(invoke("list_backups"), parsed("[]"));
  // Makes the database look as if another version had last opened it. The start above, with the
  // version unchanged, made no backup.
  run_sql("UPDATE sync_state SET value = '0.0.1' WHERE key = 'schema.app_version'");
  clock.advance(1h);
  must(start());
  EXPECT_EQ(invoke("list_backups")[0]["reason"], "migration");

  const auto stats = invoke("database_stats");
  EXPECT_EQ(stats["schemaAppVersion"], std::string(app_version()));
  EXPECT_EQ(stats["ageBasis"], "created");
  // The age counts from the creation of the database, not from the start an hour later.
  EXPECT_EQ(stats["since"], "2026-03-14T12:00:00Z");
}

TEST_F(LocalBackups, CompactingGivesTheSpaceBack) {
  // SQLite keeps the pages of a dropped table in the file as free space, so about 4 MB becomes
  // reclaimable until the database is compacted.
  run_sql("CREATE TABLE ballast AS SELECT zeroblob(4000000); DROP TABLE ballast");
  EXPECT_GT(invoke("database_stats")["size"]["reclaimableBytes"].integer().value(), 3'000'000);
  EXPECT_LT(invoke("compact_database")["size"]["totalBytes"].integer().value(), 2'000'000);
}

}  // namespace
}  // namespace tessaron::test
