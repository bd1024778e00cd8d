#pragma once

#include <mutex>

#include "app/call.h"
#include "model/backup.h"

/// The steps shared by the commands that copy, replace or destroy this device's data.
namespace tessaron::app {

/// Held while the backups folder is written to or the database replaced, so that these come one at a time.
/// It comes before the runtime lock. The functions below expect their caller to hold it.
using BackupTurn = std::unique_lock<std::mutex>;
BackupTurn await_backup_turn(Call& call);

/// Backs the running database up into the "backups" of `base`, holding up no sale. The cause of a failure is
/// logged, and it is answered as `refusal`.
Result<BackupFile> take_backup(Call& call, const fs::path& base, std::string_view reason,
                               std::string refusal);

/// The same into the folder beside the data directory, "NAME-backups", which outlives a reset.
Result<BackupFile> backup_outside_data_directory(Call& call, std::string_view reason);

/// Copies the running database, holding up no sale.
Result<> copy_running_database(Call& call, const fs::path& target);

/// Checks the backup while the device still runs, puts it in the database's place and restarts. After a
/// failure the device runs on what it had.
Result<> restore_and_restart(Call& call, const std::string& backup_name);

/// Empties this device's settings and secrets, and reads both back.
Result<> check_credential_store_cleared(Call& call);

/// A replica that leaves for good tells its master, which then revokes it.
enum class Leaving { ForARestart, ForGood };

/// Stops the device and closes its database. Until a restart it answers "device not set up".
void take_runtime_down(Call& call, Leaving leaving = Leaving::ForARestart);

/// For a device whose runtime is down.
Result<> erase_data_directory(Call& call);

}  // namespace tessaron::app
