/*
 * Wipes the device and restarts it, after saving a copy of sales that may exist nowhere else.
 * Whatever can refuse the reset comes before the runtime goes down; after the erase, failures are
 * only logged, so that the restart still follows.
 */
#include "app/command.h"
#include "app/data_safety.h"
#include "app/device_profile.h"
#include "app/replica_runtime.h"
#include "app/shell.h"
#include "base/log.h"
#include "lan/replica/offline_buffer.h"

namespace tessaron::app {
namespace {

/// Whether the database may hold sales that exist nowhere else.
Result<bool> holds_the_only_copy(Call& call) {
  // With a master client, only commands not yet replayed are at stake. Otherwise the database
  // file's mere existence counts, without opening it.
  if (master_client_of(call.runtime())) return call.read(lan::has_unreplayed_commands);
  std::error_code ignored;
  return fs::exists(database_file_name(call.data_directory()), ignored);
}

Result<> reset_device(Call& call) {
  const auto turn = await_backup_turn(call);
  TRY(require_not_in_training(call.data_directory(), "reset device"));
  // A failed check or a failed backup ends the reset here, with nothing erased.
  if (TRY(holds_the_only_copy(call))) TRY(backup_outside_data_directory(call, "pre_factory_reset"));

  const auto credentials_cleared = check_credential_store_cleared(call);
  // The runtime must be down before the erase, or it would still be working on the files being
  // removed.
  take_runtime_down(call, Leaving::ForGood);
  TRY(erase_data_directory(call));
  if (const auto made = make_directories(call.data_directory()); !made) {
    log::error("device reset: could not recreate the data directory: {}", made.error().message);
  }
  if (!credentials_cleared) {
    log::error("device reset: the credential store did not clear — secrets may survive: {}",
               credentials_cleared.error().message);
  }
  call.shell().restart();
  return {};
}
COMMAND(
    reset_device, "",
    "Erases this device and restarts to set-up. A master's database, or one with offline orders, is first "
    "backed up beside the data directory.");

}  // namespace
}  // namespace tessaron::app
