// These run in the till's own order, so that no sale of this device falls between the backup and the
// deletion.

#include "app/command.h"
#include "app/data_safety.h"
#include "app/device_profile.h"
#include "app/gates.h"
#include "app/shell.h"
#include "base/clock.h"
#include "base/log.h"
#include "db/database.h"
#include "storage/clearing.h"
#include "storage/reset_report.h"
#include "storage/statistics.h"

namespace tessaron::app {
namespace {

/// What the operator typed to confirm a destructive act.
struct Confirmation {
  // Callers fill this struct by position, as `{venue_name, reason, staff_id, pin_proof}`. All four
  // are strings, so a change in the order of the fields would still compile and would mix up the
  // values.
  std::string venue_name;
  std::string reason;
  // Names the person whose PIN proof is checked, and goes into the report as the one who did it.
  std::string staff_id;
  std::string pin_proof;
};

/// The gates that follow the PIN, then the facts for the report.
Result<storage::ResetReport> confirm(Call& call, const Confirmation& typed, std::string action) {
  // A wrong venue name ends the act here, before the database is measured or a backup is made.
  TRY(require_venue_name(call, typed.venue_name));
  storage::ResetReport report{.action = std::move(action),
                              .performed_at = timestamp_to_the_second(call.clock().now()),
                              .staff_id = typed.staff_id,
                              .reason = typed.reason};
  // One call does two jobs: it refuses when unfinished work calls for a reason that was not given,
  // and otherwise yields the outstanding work for the report.
  report.outstanding = TRY(require_reason_for_outstanding(call, typed.reason));
  const auto file = database_file_name(call.data_directory());
  // The measuring has to happen now, while the rows are still there. After the deletion the report
  // could only describe what was left.
  report.stats = TRY(call.read([&](db::Connection& db) { return storage::measure_database(db, file); }));
  return report;
}

// Turns a failed check into a refusal that the operator can act on. Its text says that the backup
// was written and that nothing was removed, which holds only because `prepare_reset` calls it
// after the backup and before its callers delete anything. Moving the call would make the message
// untrue.
Result<> clear_credentials(Call& call) {
  const auto cleared = check_credential_store_cleared(call);
  if (cleared) return {};
  log::error("factory reset refused: the credential store did not clear: {}", cleared.error().message);
  return failed(
      "this terminal's stored credentials could not be cleared, so nothing was removed — the backup was written "
      "and the venue is untouched. Try again; if it keeps failing the app data directory has to be removed by "
      "hand. ({})",
      cleared.error().message);
}

/// All that both resets do before they remove anything. It leaves the runtime down and answers the backup.
Result<BackupFile> prepare_reset(Call& call, const Confirmation& typed, std::string action,
                                 std::string_view backup_reason) {
  // The PIN comes first, so nobody without the permission gets as far as the other gates or causes
  // a backup.
  TRY(require_pin_proof(call, typed.staff_id, typed.pin_proof, Permission::DataReset,
                        "resetting this terminal"));
  TRY(require_not_in_training(call.data_directory(), "reset master data"));
  const auto report = TRY(confirm(call, typed, std::move(action)));
  // The backup must lie outside the data directory, because `factory_reset_master` goes on to
  // erase that directory.
  auto backup = TRY(backup_outside_data_directory(call, backup_reason));
  // The report is stored by way of the backup it belongs to, before anything is removed.
  storage::write_reset_report(backup, report);
  // This is the last step that can refuse. The runtime is still up at this point, so a refusal
  // leaves the terminal running.
  TRY(clear_credentials(call));
  // This comes after every step that can fail, and before the callers open or erase the database
  // file themselves.
  take_runtime_down(call, Leaving::ForGood);
  return backup;
}

// Opens a connection of its own, since the runtime is down by now. The connection is closed when
// the function returns, which is before the caller asks for the restart.
Result<> wipe_database(const fs::path& file) {
  auto db = TRY(db::open_database(file));
  return storage::wipe_local_data(db);
}

// Does its work on a connection of its own, as `wipe_database` does, but words the two failures
// differently, so that the operator can tell a file that did not open from a deletion that failed.
Result<ClearedHistory> clear_database(const fs::path& file) {
  auto db = db::open_database(file);
  if (!db) return failed("could not open the database: {}", db.error().message);
  auto cleared = storage::delete_trading_history(*db);
  if (!cleared) return failed("clear failed: {}", cleared.error().message);
  return cleared;
}

// Does not go through `prepare_reset`: the backup is made with the data directory as its place,
// and the stored credentials are left alone, as the venue goes on trading on this device.
Result<ClearOutcome> clear_trading_history(Call& call, const std::string& venue_name,
                                           const std::string& reason, const std::string& staff_id,
                                           const std::string& pin_proof) {
  // Held in a local so that the turn lasts until the function returns, through the backup, the
  // deletion and the call for a restart.
  const auto turn = await_backup_turn(call);
  TRY(require_not_in_training(call.data_directory(), "clear trading history"));
  TRY(require_pin_proof(call, staff_id, pin_proof, Permission::DataReset, "clearing the trading history"));
  const auto report = TRY(confirm(call, {venue_name, reason, staff_id, pin_proof}, "Clear trading history"));
  // If the backup fails, the call ends here with the runtime up and the books untouched.
  const auto backup = TRY(take_backup(call, call.data_directory(), "pre_clear",
                                      "could not back up before clearing — nothing was changed"));
  // The report is written before the deletion, and its path is kept for the answer.
  ClearOutcome outcome{.backup_name = backup.name,
                       .report_path = storage::write_reset_report(backup, report)};

  // The runtime has to let go before `clear_database` opens the same file. `Leaving::ForGood` is
  // not passed here, unlike in `prepare_reset`.
  take_runtime_down(call);
  outcome.cleared = TRY(clear_database(database_file_name(call.data_directory())));
  call.shell().restart();
  return outcome;
}
COMMAND(
    clear_trading_history, "confirmVenueName, reason, staffId, pinProof",
    "Deletes the venue's books, keeps what it needs to trade tomorrow, and restarts. A backup and a report "
    "come first. The reason may be empty unless work is unfinished.");

Result<std::string> reset_venue_setup(Call& call, const std::string& venue_name, const std::string& reason,
                                      const std::string& staff_id, const std::string& pin_proof) {
  const auto turn = await_backup_turn(call);
  // A device without an engine is refused before any gate or backup. The lease is a temporary that
  // is not kept, so this function does not hold it when `prepare_reset` takes the runtime down.
  TRY(call.runtime().lease().require_engine());
  const auto backup = TRY(
      prepare_reset(call, {venue_name, reason, staff_id, pin_proof}, "Reset venue setup", "pre_setup_reset"));
  // The result is stored and not passed to `TRY`, because the runtime is already down. The restart
  // has to follow whether the wipe worked or not, and only then is the result turned into an
  // answer.
  const auto wiped = wipe_database(database_file_name(call.data_directory()));
  call.shell().restart();
  if (wiped) return backup.path;
  return failed(
      "setup reset failed; database changes were rolled back, but connections must be re-established: {}",
      wiped.error().message);
}
COMMAND(
    reset_venue_setup, "confirmVenueName, reason, staffId, pinProof",
    "Empties the database and this device's settings and restarts as the master of an empty venue. Answers "
    "the path of the backup, which lies outside the data directory. Master only.");

// Shares its gates and its backup with `reset_venue_setup`, but makes no check for an engine and
// removes the whole data directory instead of emptying the database.
Result<std::string> factory_reset_master(Call& call, const std::string& venue_name, const std::string& reason,
                                         const std::string& staff_id, const std::string& pin_proof) {
  const auto turn = await_backup_turn(call);
  const auto backup = TRY(prepare_reset(call, {venue_name, reason, staff_id, pin_proof},
                                        "Erase this terminal", "pre_factory_reset"));
  // The credentials were cleared in `prepare_reset`, so the directory goes only after that has
  // succeeded.
  TRY(erase_data_directory(call));
  call.shell().restart();
  return backup.path;
}
COMMAND(factory_reset_master, "confirmVenueName, reason, staffId, pinProof",
        "Erases this device for reassignment and restarts. Its stored settings and credentials are cleared "
        "first. Answers the path of the backup, which lies outside the data directory.");

}  // namespace
}  // namespace tessaron::app
