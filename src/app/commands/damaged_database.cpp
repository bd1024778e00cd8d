/*
 * Reports a database that could not be read at start, and restores a backup over it. The restore
 * runs in a fixed order: fetch the backup, check it, commit it over the damaged file, settle the
 * damage, restart. A failure in fetching or checking returns before the commit.
 */
#include "app/application.h"
#include "app/command.h"
#include "app/data_safety.h"
#include "app/device_profile.h"
#include "base/log.h"
#include "storage/disk.h"
#include "storage/restore.h"

namespace tessaron::app {
namespace {

std::optional<DamagedDatabase> damaged_database(Call& call) {
  return call.application().damaged_database();
}
COMMAND(damaged_database, "",
        "The venue's database that this device could not read when it started, which it keeps as it lies; "
        "null when the device started as usual. Every window asks first.");

/// Neither a PIN nor a permission can be checked: the staff and their PINs are in the file that cannot be
/// read.
Result<> restore_damaged_database(Call& call, const std::string& name) {
  using storage::Restore;
  // The turn is held until the function returns. The damage is looked up only after the wait, so a
  // second request that waited here sees what the first one did.
  const auto turn = await_backup_turn(call);
  if (!call.application().damaged_database()) {
    return failed("the venue's data can be read — restore a backup from the Data page instead");
  }
  // The damage stays on record after a restore but no longer counts as unsettled, so a repeated
  // request in the moments before the restart ends here instead of restoring twice.
  const auto damaged = call.application().unsettled_damage();
  if (!damaged) return failed("a backup has been restored already — the program is starting again");

  Restore restore(storage::Backups(call.data_directory()), name, damaged->path);
  if (const auto fetched = restore.fetch(); !fetched) {
    return failed("restore failed: {}", storage::fault_text(fetched.error()));
  }
  if (const auto checked = restore.check(); !checked) {
    log::warn("the backup {} cannot be restored: {}", name, storage::fault_text(checked.error()));
    return failed("this backup is damaged as well and cannot be restored — choose another");
  }
  // Only a device whose profile says master advances the epoch. A profile that cannot be loaded
  // counts as not master, and the epoch is kept.
  const auto profile = load_device_profile(call.data_directory());
  const auto epoch = profile && profile->is_master() ? Restore::Epoch::Advance : Restore::Epoch::Keep;
  const auto aside = restore.commit_over_damaged(call.clock().now(), epoch);
  if (!aside) return failed("restore failed: {}", storage::fault_text(aside.error()));

  log::info("restored the backup {} in the place of the damaged {}, which now lies at {}", name,
            damaged->path, aside->string());
  // Settled only once the commit has succeeded: after a failed one the damage is still open, and
  // another backup can be tried.
  call.application().settle_damage();
  call.shell().restart();
  return {};
}
SLOW_COMMAND(
    restore_damaged_database, "name",
    "Puts a backup in the place of the database that could not be read, and starts afresh on it. The "
    "damaged file is kept beside it, with its journals, under a name that says so. A backup that "
    "cannot be read either is refused, and nothing changes.");

}  // namespace
}  // namespace tessaron::app
