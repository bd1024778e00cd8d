/*
 * Backs up, copies, restores and erases the device's data for the commands that need it. Copies
 * read the database under a lease on the runtime, which keeps the role in place meanwhile; a
 * restore takes the runtime down first and so must hold no lease. The caller takes the backup turn
 * before either, and keeps it until the work is done.
 */
#include "app/data_safety.h"

#include "app/application.h"
#include "app/device_profile.h"
#include "base/log.h"
#include "storage/database_file.h"
#include "storage/disk.h"
#include "storage/restore.h"

namespace tessaron::app {
namespace {

/// Keeps the device from swapping the file while `work` reads it through a connection of its own.
template <class Work>
std::invoke_result_t<Work, const fs::path&> with_database_file(Call& call, Work work) {
  // The lease lasts until `work` has returned, and a change of role waits for it. `work` must
  // therefore not take the runtime down. On a device without a role it is not run at all.
  const auto lease = call.runtime().lease();
  TRY(lease.require_role());
  return work(database_file_name(call.data_directory()));
}

// Normalizing keeps a trailing slash, which would put the suffix inside the directory, so it is
// cut off first: "/srv/till/" becomes "/srv/till" and gives "/srv/till-backups". A bare root or a
// relative name without a parent, such as "till", is refused.
Result<fs::path> reset_backup_folder(const fs::path& data_directory) {
  auto directory = data_directory.lexically_normal();
  if (!directory.has_filename()) directory = directory.parent_path();
  if (!directory.has_filename() || !directory.has_parent_path()) {
    return failed("no writable location for the backup outside the app data");
  }
  const auto folder = directory.string() + "-backups";
  if (const auto made = make_directories(folder); !made) {
    return failed("could not create {}: {}", folder, made.error().message);
  }
  return folder;
}

// A failure in prepare returns while the device still runs. After a successful commit the runtime
// stays down, and the caller has to restart.
Result<> replace_running_database(Call& call, const std::string& backup_name) {
  using storage::Restore;
  // Asked now because the engine is gone once the runtime is down. The lease is a temporary that
  // ends with this statement; one still held would block the take-down below.
  const bool is_master = call.runtime().lease().require_engine().has_value();
  Restore restore(storage::Backups(call.data_directory()), backup_name,
                  database_file_name(call.data_directory()));
  TRY(restore.prepare());

  take_runtime_down(call);
  auto replaced =
      restore.commit(call.clock().now(), is_master ? Restore::Epoch::Advance : Restore::Epoch::Keep);
  if (replaced) return {};
  // Brings the device up again after a failed commit. If that fails too, it is only logged, and
  // the caller still gets the cause of the failed restore.
  if (const auto resumed = call.application().start_device(); !resumed) {
    log::error("could not resume after a failed restore: {}", resumed.error().describe());
  }
  return replaced;
}

}  // namespace

// The turn ends when the returned lock is destroyed, so the caller must keep it in a variable. The
// mutex is not recursive: a thread that holds the turn must not ask for it again.
BackupTurn await_backup_turn(Call& call) {
  return BackupTurn(call.application().services().backup_turn);
}

Result<BackupFile> take_backup(Call& call, const fs::path& base, std::string_view reason,
                               std::string refusal) {
  auto backup = with_database_file(call, [&](const fs::path& database) {
    return storage::Backups(base).take(database, call.clock().now(), reason);
  });
  if (backup) return backup;
  log::error("backup failure: {}", storage::fault_text(backup.error()));
  return failed(std::move(refusal));
}

Result<BackupFile> backup_outside_data_directory(Call& call, std::string_view reason) {
  const auto folder = TRY(reset_backup_folder(call.data_directory()));
  return take_backup(call, folder, reason, "could not back up before resetting — nothing was changed");
}

Result<> copy_running_database(Call& call, const fs::path& target) {
  return with_database_file(
      call, [&](const fs::path& database) { return storage::copy_database(database, target); });
}

Result<> restore_and_restart(Call& call, const std::string& backup_name) {
  if (const auto replaced = replace_running_database(call, backup_name); !replaced) {
    return failed("restore failed: {}", storage::fault_text(replaced.error()));
  }
  call.shell().restart();
  return {};
}

// Clearing is not taken as proof: the store is read again afterwards, and what check_empty finds
// is the answer.
Result<> check_credential_store_cleared(Call& call) {
  auto& store = call.application().store();
  TRY(store.clear());
  return store.check_empty();
}

// The role has left the runtime before it announces anything, so no new lease can reach it by
// then. It is destroyed on return. On a device that is not set up there is no role, and nothing is
// announced.
void take_runtime_down(Call& call, Leaving leaving) {
  const auto role = call.runtime().take_down();
  if (role && leaving == Leaving::ForGood) role->announce_leave();
}

// A directory that is already gone counts as success. A failure may come after some of the files
// have been removed.
Result<> erase_data_directory(Call& call) {
  std::error_code error;
  fs::remove_all(call.data_directory(), error);
  if (error) return failed("could not clear device data: {}", system_failure(error.value()).error().message);
  return {};
}

}  // namespace tessaron::app
