/*
 * Lists, takes, deletes, exports and restores the backups under this device's data directory.
 * Every command but the listing first waits for the backup turn and keeps it in a local until it
 * returns, so the file work happens within that turn. Failures of the storage layer come back as
 * plain messages that say which step failed.
 */
#include "app/application.h"
#include "app/command.h"
#include "app/data_safety.h"
#include "app/device_profile.h"
#include "app/gates.h"
#include "storage/backups.h"

namespace tessaron::app {
namespace {

// Built afresh for each call from the data directory; no `Backups` object is shared between
// commands.
storage::Backups backups_of(Call& call) {
  return storage::Backups(call.data_directory());
}

Result<std::vector<BackupFile>> list_backups(Call& call) {
  auto backups = backups_of(call).list();
  if (!backups) return failed("could not list backups: {}", backups.error().message);
  return backups;
}
SLOW_COMMAND(list_backups, "", "The backups in this device's backups folder, newest first.");

Result<BackupFile> create_backup(Call& call, const std::optional<std::string>& reason) {
  const auto turn = await_backup_turn(call);
  // Asked once the turn has come, so it judges the state in which the copy would be taken, not the
  // one before the wait.
  TRY(require_not_in_training(call.data_directory(), "create backup"));
  // Without a reason from the caller the backup is labelled "manual".
  return take_backup(call, call.data_directory(), reason.value_or("manual"), "could not create backup");
}
SLOW_COMMAND(create_backup, "reason",
             "Takes a backup now, beside the sales. No gate: copying one's own data is the safe direction.");

Result<> delete_backup(Call& call, const std::string& name, const std::string& actor_staff_id) {
  // An actor without the permission is refused before waiting for a turn.
  TRY(require_actor_permission(call, actor_staff_id, Permission::DataReset, "deleting a backup"));
  const auto turn = await_backup_turn(call);
  const auto removed = backups_of(call).remove(name);
  if (!removed) return failed("could not delete backup: {}", removed.error().message);
  return {};
}
SLOW_COMMAND(delete_backup, "name, actorStaffId", "Deletes one backup. Needs `data.reset`.");

Result<std::string> export_backup(Call& call, const std::string& name, const std::string& actor_staff_id,
                                  const std::string& pin_proof) {
  TRY(require_pin_proof(call, actor_staff_id, pin_proof, Permission::DataExport, "exporting the database"));
  const auto turn = await_backup_turn(call);
  // The name is resolved before the Downloads folder is touched, so an unknown backup leaves no
  // new folder behind.
  const auto backup = backups_of(call).path_of(name);
  if (!backup) return failed("no such backup: {}", backup.error().message);

  const auto& downloads = call.application().downloads_directory();
  // An empty path means there is no such folder, which differs from one that is merely missing:
  // that one is created next.
  if (downloads.empty()) return failed("no Downloads folder: this user has none");
  if (const auto made = make_directories(downloads); !made) {
    return failed("could not use {}: {}", downloads.string(), made.error().message);
  }
  const auto copy = storage::export_backup_file(*backup, downloads);
  if (!copy) return failed("could not export the backup: {}", copy.error().message);
  return copy->string();
}
SLOW_COMMAND(export_backup, "name, actorStaffId, pinProof",
             "Copies a backup, with its reset report, into the Downloads folder and answers the copy's path. "
             "Needs the PIN of someone who holds `data.export`.");

Result<> restore_backup(Call& call, const std::string& name, const std::string& staff_id,
                        const std::string& pin_proof) {
  // The turn is held through the checks and the restore itself, so it is still held when
  // `restore_and_restart` replaces the database.
  const auto turn = await_backup_turn(call);
  TRY(require_not_in_training(call.data_directory(), "restore backup"));
  // Both checks stand before the restore, so a refusal by either leaves the database as it was.
  TRY(require_pin_proof(call, staff_id, pin_proof, Permission::DataReset, "restoring a backup"));
  return restore_and_restart(call, name);
}
SLOW_COMMAND(restore_backup, "name, staffId, pinProof",
             "Puts a backup in the database's place and restarts. What was written since is kept only in the "
             "\"pre_restore\" backup. Needs the PIN of someone who holds `data.reset`.");

}  // namespace
}  // namespace tessaron::app
