/*
 * Drives the three destructive resets and training mode through the same commands the front end
 * uses, then looks at the database, the files on disk and the restarts asked of the shell. A reset
 * passes its gates, writes a backup with a report beside it, removes data and asks for a restart.
 * The tests call follow_restart before they query the database that results. Training follows a
 * similar path: entering swaps the profile and database, and leaving puts the real ones back.
 */
#include "base/version.h"
#include "storage/disk.h"
#include "support/app/safety_test.h"

namespace tessaron::test {
namespace {

// Starts from a venue that has one open order and an owner, Nino; several expectations below count
// on exactly that.
class Resets : public SafetyTest {
 protected:
  // The defaults are deliberately untidy: the name differs from "Café Roma" in letter case, É
  // included, and the reason has spaces around it. Each reset that succeeds with them shows that
  // case is ignored, and the report shows the reason trimmed.
  std::string confirming(std::string name = "cafÉ roma", std::string reason = " moving out ") {
    return signed_by_owner({{"confirmVenueName", name}, {"reason", reason}});
  }
};

TEST_F(Resets, TheGatesComeInOrderAndNothingGoesWithoutABackup) {
  // A plain file named backups in both places keeps a directory of that name from being made in
  // either, so a backup has nowhere to go.
  must(write_file_atomically(data_directory / "backups", "in the way"));
  must(make_directories(home / "data-backups"));
  must(write_file_atomically(home / "data-backups/backups", "in the way"));

  for (const std::string command : {"clear_trading_history", "reset_venue_setup", "factory_reset_master"}) {
    // Each request gets past one more gate than the one before: PIN, venue name, reason, backup.
    // This first one is wrong in all its fields, and the PIN refusal is the one that answers.
    const auto wrong_pin = signed_by_owner({{"confirmVenueName", ""}, {"reason", ""}, {"pinProof", "0"}});
    EXPECT_THAT(failure(command, wrong_pin), testing::StartsWith("APPROVAL_REQUIRED"));
    // Part of the venue name is not enough, and the name is judged before the empty reason.
    EXPECT_EQ(failure(command, confirming("Roma", "")), "INVARIANT: the venue name does not match");
    // A reason of spaces counts as none. One is demanded here because the fixture's order is still
    // open.
    EXPECT_EQ(failure(command, confirming("Café Roma", "  ")),
              "ILLEGAL_STATE: unfinished work needs a stated reason before it is deleted (open checks: 1, "
              "uncounted drawers: 0, closes not accepted upstream: 0, offline orders not replayed: 0)");
    EXPECT_THAT(failure(command, confirming()),
                testing::MatchesRegex("could not back up before (clearing|resetting) — nothing was changed"));
  }
  // Twelve refusals later the order is still there and no restart has been asked for.
  EXPECT_EQ(rows("SELECT COUNT(*) FROM orders"), "1");
  EXPECT_EQ(shell.restarts, 0);
}

TEST_F(Resets, ASplitOrderIsNotUnfinished) {
  for (const auto* status : {"split", "unsplit", "closed", "open"}) {
    // Without a WHERE clause this sets the fixture's one order, so the counts below can only be 0
    // or 1.
    run_sql(fmt::format("UPDATE orders SET status = '{}'", status));
    // Wrapping the literal in a string_view compares the text; two const char pointers would be
    // compared by address.
    EXPECT_EQ(invoke("outstanding_work")["openOrders"], status == std::string_view("open") ? 1 : 0) << status;
    EXPECT_EQ(invoke("database_stats")["counts"]["openOrders"], status == std::string_view("open") ? 1 : 0)
        << status;
  }
}

TEST_F(Resets, ClearingKeepsTheSetUpAndSaysWhatWent) {
  // The later date goes in first, while the report below lists 2026-03-01 before 2026-03-02, so
  // the report puts them in order itself.
  run_sql(
      "INSERT INTO close_queue (business_date, payload) VALUES ('2026-03-02', '{}'), ('2026-03-01', '{}')");
  // Counted before the reset, because afterwards the log starts over and the number can no longer
  // be read.
  const auto events = rows("SELECT COUNT(*) FROM order_events");
  const auto identity = invoke("telemetry_install");
  const auto outcome = invoke("clear_trading_history", confirming());
  EXPECT_EQ(invoke("telemetry_install"), identity);
  EXPECT_EQ(outcome["cleared"], parsed(R"({"events":)" + events + R"(,"orders":1,"newEpoch":1})"));
  // The placeholders take the owner, the app version and the event count from above. Only kinds of
  // unfinished work that exist get a line: drawers and offline orders, both 0 here, are left out.
  EXPECT_EQ(must(read_file(outcome["reportPath"].string_or())), fmt::format(R"(TESSARON RESET REPORT
Action:      Clear trading history
Performed:   2026-03-14T12:00:00Z by staff {}
App version: {}
Database:    tessaron.db (epoch 0 → 1)

WHAT WAS DELETED
{} event(s), 1 order(s), 0 tender(s), 0 register session(s).
Business dates 2026-03-14 … 2026-03-14.

UNFINISHED AT THE TIME — this is what the reason below was given for
• 2 day-end close(s) never accepted by the backoffice: 2026-03-01, 2026-03-02
• 1 check(s) still open

REASON GIVEN
moving out

The backup taken immediately before this reset sits beside this file.
Restore it from Settings → Data & storage, or replace the database file by hand.
)",
                                                                            owner, app_version(), events));

  follow_restart();
  // The sequence starts again at 1 under the new epoch, so epoch and seq together identify an
  // event, not seq alone.
  EXPECT_EQ(rows("SELECT epoch, seq, type FROM order_events"), "1|1|device.started");
  EXPECT_EQ(rows("SELECT (SELECT COUNT(*) FROM orders), (SELECT COUNT(*) FROM close_queue), name FROM staff"),
            "0|0|Nino");
}

TEST_F(Resets, TheSetUpResetLeavesAnEmptyMasterWithoutCredentials) {
  // Stored beforehand so that the null read after the reset shows a credential that was removed,
  // not one that never existed.
  invoke("store_set", R"({"key":"backup_passphrase","value":"secret"})");
  // This command answers the backup's path as a bare string, where clear_trading_history answers
  // an object.
  const fs::path backup = invoke("reset_venue_setup", confirming()).string_or();
  follow_restart();
  EXPECT_EQ(backup.parent_path(), home / "data-backups/backups");
  EXPECT_EQ(invoke("store_get", R"({"key":"backup_passphrase"})"), json::Value());
  EXPECT_EQ(invoke("get_staff"), parsed("[]"));
  const auto stats = invoke("database_stats");
  EXPECT_EQ(stats["epoch"], 1);
  EXPECT_EQ(stats["since"], "2026-03-14T12:00:00Z");
}

TEST_F(Resets, CredentialsThatDoNotClearStopEitherResetWithTheVenueTrading) {
  // A secret store that cannot be removed, as a keyring that refuses would be.
  fs::remove(data_directory / "secrets.bin");
  // A directory with something in it cannot be deleted by a plain, non-recursive remove, so
  // clearing the credentials fails on any platform.
  must(make_directories(data_directory / "secrets.bin" / "in the way"));
  for (const std::string command : {"reset_venue_setup", "factory_reset_master"}) {
    // The message fixes the order of steps: backup first, credentials second, venue data last. A
    // failure in the middle therefore costs nothing but an extra backup.
    EXPECT_THAT(
        failure(command, confirming()),
        testing::StartsWith("this terminal's stored credentials could not be cleared, so nothing was "
                            "removed — the backup was written and the venue is untouched. Try again; "
                            "if it keeps failing the app data directory has to be removed by hand. ("))
        << command;
  }
  // Four names after two attempts also show that the second attempt did not overwrite the first
  // one's files.
  EXPECT_EQ(must(storage::file_names_in(home / "data-backups/backups")).size(),
            4);  // two backups, two reports
  // The database must still accept writes after the two failures, not merely be present: the order
  // count goes from 1 to 2.
  open_order();
  EXPECT_EQ(rows("SELECT COUNT(*) FROM orders"), "2");
  EXPECT_EQ(invoke("get_device_profile")["role"], "master");
  EXPECT_EQ(shell.restarts, 0);
}

TEST_F(Resets, TheBackupOutlivesAFactoryReset) {
  fs::path backup = invoke("factory_reset_master", confirming()).string_or();
  // The whole data directory goes, which is why backups are written to a directory outside it.
  EXPECT_FALSE(fs::exists(data_directory));
  follow_restart();
  EXPECT_EQ(invoke("get_device_profile"), json::Value());
  EXPECT_TRUE(fs::exists(backup));
  // replace_extension changes the path in place, so the check on the backup itself has to come
  // before this line.
  EXPECT_THAT(must(read_file(backup.replace_extension("txt"))), testing::HasSubstr("Erase this terminal"));
  EXPECT_EQ(failure("create_backup"), "could not create backup");
}

using Training = Resets;

TEST_F(Training, NothingReachesTheRealBooks) {
  const auto destination = fmt::format(R"({{"kind":"localPath","path":"{}"}})", home.path().string());
  set("backup.destination", destination);
  set("fiscal.path", R"("device")");
  invoke("enter_training", signed_by_owner());
  // Taken once training has been entered but before the restart, as the baseline for the byte
  // comparison after leaving.
  const auto real_books = must(read_file(data_directory / "tessaron.db"));
  follow_restart();

  EXPECT_EQ(rows("SELECT COUNT(*) FROM orders"), "0");
  // One row comes back for the two keys and it holds "none", so neither the device nor the
  // destination set above is carried into training.
  EXPECT_EQ(rows("SELECT value FROM venue_config WHERE key IN ('fiscal.path', 'backup.destination')"),
            R"("none")");
  // An order and a destination are put in place again, so the refusals below cannot be blamed on
  // having nothing to back up or nowhere to put it.
  open_order();
  set("backup.destination", destination);
  // The empty name and reason would fail a reset's own gates, so the training refusal has to come
  // ahead of those.
  const auto anything =
      signed_by_owner({{"confirmVenueName", ""}, {"reason", ""}, {"name", ""}, {"passphrase", ""}});
  for (const auto* command :
       {"create_backup", "restore_backup", "offsite_backup_now", "offsite_tick", "offsite_restore",
        "clear_trading_history", "reset_venue_setup", "factory_reset_master"}) {
    EXPECT_THAT(failure(command, anything),
                testing::EndsWith("is not possible in training — leave training first"));
  }
  EXPECT_THAT(failure("telemetry_send", R"({"report":"{}"})"),
              testing::EndsWith("is not possible in training — leave training first"));
  EXPECT_EQ(failure("enter_training", anything), "ILLEGAL_STATE: this terminal is already in training");

  invoke("leave_training");
  // Compared before the restart, since starting on the real database logs a new device.started
  // event. EXPECT_TRUE keeps a failure from printing two whole databases, as EXPECT_EQ would.
  EXPECT_TRUE(must(read_file(data_directory / "tessaron.db")) == real_books);
  follow_restart();
  // The ended span stays in the profile until it is acknowledged; after that just the role and the
  // database file remain.
  EXPECT_EQ(invoke("get_device_profile")["lastTraining"]["endedAt"], "2026-03-14T12:00:05Z");
  invoke("acknowledge_training_ended");
  EXPECT_EQ(invoke("get_device_profile"), parsed(R"({"role":"master","dbFile":"tessaron.db"})"));
  EXPECT_EQ(failure("leave_training"), "ILLEGAL_STATE: this terminal is not in training");
}

TEST_F(Training, IsForATerminalOrTheMasterAndNeedsTheRealProfileToEnd) {
  const auto real = must(read_file(data_directory / "device.json"));
  const std::pair<std::string, std::string> refusals[] = {
      {R"({"role":"kds"})", "ILLEGAL_STATE: only a terminal can go into training"},
      {R"({"role":"display"})", "ILLEGAL_STATE: only a terminal can go into training"},
      {"", "ILLEGAL_STATE: this device is not set up"},
  };
  for (const auto& [profile, refusal] : refusals) {
    // The profile is swapped on disk under a running application, so enter_training must judge by
    // the file as it is now. An empty text stands for no file.
    fs::remove(data_directory / "device.json");
    if (!profile.empty()) must(write_file_atomically(data_directory / "device.json", profile));
    EXPECT_EQ(failure("enter_training", signed_by_owner()), refusal) << profile;
  }
  must(write_file_atomically(data_directory / "device.json", real));
  EXPECT_FALSE(fs::exists(data_directory / "training.db"));

  // What an earlier span left is never reused.
  must(write_file_atomically(data_directory / "training.db", "left over"));
  invoke("enter_training", signed_by_owner());
  follow_restart();
  // Training begins with the venue's staff, although it begins without its orders.
  EXPECT_EQ(rows("SELECT name FROM staff"), "Nino");

  // device.real.json is where the real profile waits during training. Without it there is nothing
  // to return to, so leaving is refused and the terminal stays on training.db.
  fs::remove(data_directory / "device.real.json");
  EXPECT_THAT(failure("leave_training"),
              testing::MatchesRegex("the real profile is missing \\(.+\\); device.real.json holds it"));
  EXPECT_EQ(shell.restarts, 0);
  EXPECT_EQ(invoke("get_device_profile")["dbFile"], "training.db");
}

}  // namespace
}  // namespace tessaron::test
