/*
 * Builds, uploads, lists and restores archives kept at a destination outside the device. A manual
 * backup and the scheduled step share `run`, which lets one run through at a time and differs
 * between them in when an archive is built. Storage code reaches the live database through a small
 * adapter, while the archives waiting for upload sit in a queue below the data directory.
 * Restoring goes the other way: fetch and check first, then replace the data and restart.
 */
#include "storage/offsite.h"

#include "app/application.h"
#include "app/command.h"
#include "app/data_safety.h"
#include "app/device_profile.h"
#include "app/gates.h"
#include "storage/disk.h"

namespace tessaron::app {
namespace {

using Build = storage::OffsiteRun::Build;

// Adapts the running role's database to the interface that storage works with. Each write or read
// takes its own lease and asks for the engine again, so a long backup does not hold the role
// between steps, and a step fails if the device has stopped being a master.
class MasterDatabase final : public storage::LiveDatabase {
 public:
  explicit MasterDatabase(Call& call) : call_(call) {}

  Result<> write(Work work) override {
    const auto lease = call_.runtime().lease();
    TRY(lease.require_engine());
    return lease.role()->with_database(work);
  }

  Result<> copy_to(const fs::path& target) override { return copy_running_database(call_, target); }

 private:
  Result<> read_aside(Work work) override {
    const auto lease = call_.runtime().lease();
    TRY(lease.require_engine());
    return lease.role()->read_aside(work);
  }

  // Held by reference, so an adapter must not outlive the command call it was made for.
  Call& call_;
};

storage::ArchiveQueue queue_of(Call& call) {
  return storage::ArchiveQueue(call.data_directory());
}

Result<OffsiteRunReport> run(Call& call, const std::string& passphrase, Build build) {
  // The lock is held to the end of the run, so a manual backup and a scheduled one wait for each
  // other instead of working on the same queue together.
  const std::lock_guard one_at_a_time(call.application().services().offsite_run);
  MasterDatabase database(call);
  // The destination itself is not used here; the read makes a run without one fail before an
  // archive is built.
  TRY(database.read(storage::require_offsite_destination));
  // Given a destination of its own, a training copy would push the real archives off the retention ladder.
  TRY(require_not_in_training(call.data_directory(), "offsite backup"));
  // The clock is read after the lock was won, so the start time is when this run's turn came and
  // not when it was asked for. The stop token is passed along so that a run can learn that the
  // application is stopping.
  return storage::run_offsite_backup({.database = database,
                                      .queue = queue_of(call),
                                      .passphrase = passphrase,
                                      .started_at = call.clock().now(),
                                      .build = build,
                                      .stop = call.application().stop_token()});
}

Result<> offsite_probe(Call&, const OffsiteDestination& destination) {
  return storage::FolderBackend(destination).probe();
}
SLOW_COMMAND(
    offsite_probe, "destination",
    "Checks that a destination is there and can be written to; a failure says why in the destination's "
    "own words. Only a probe or an upload that succeeded counts as connected.");

Result<OffsiteStatus> offsite_status(Call& call) {
  return call.read([&](db::Connection& db) { return storage::read_offsite_status(db, queue_of(call)); });
}
SLOW_COMMAND(offsite_status, "", "Where archives go, and how the last run went.");

Result<OffsiteRunReport> offsite_backup_now(Call& call, const std::string& passphrase) {
  return run(call, passphrase, Build::Always);
}
SLOW_COMMAND(offsite_backup_now, "passphrase",
             "Builds an archive now, whatever the date rule says, sealed with `passphrase`, and uploads the "
             "queue. Master only.");

Result<OffsiteRunReport> offsite_tick(Call& call, const std::string& passphrase) {
  const auto work_waits = [&](db::Connection& db) -> Result<bool> {
    return storage::offsite_work_waits(db, queue_of(call));
  };
  // The question is asked before the run lock is taken and before a destination is demanded. When
  // nothing waits, the answer is an empty report and not an error.
  if (!TRY(MasterDatabase(call).read(work_waits))) return OffsiteRunReport{};
  return run(call, passphrase, Build::WhenDue);
}
SLOW_COMMAND(
    offsite_tick, "passphrase",
    "The schedule's step: one archive for each business date. Cheap when there is nothing to do. Master "
    "only.");

Result<std::vector<OffsiteArchive>> offsite_list_archives(Call& call) {
  const auto destination = TRY(call.read([](db::Connection& db) -> Result<std::optional<OffsiteDestination>> {
    return storage::offsite_destination(db);
  }));
  // No destination is an empty list here, whereas a run or a restore treats it as a failure.
  if (!destination) return {};
  return storage::list_offsite_archives(storage::FolderBackend(*destination));
}
SLOW_COMMAND(offsite_list_archives, "", "The archives at the destination, newest first; none without one.");

Result<> offsite_restore(Call& call, const std::string& name, const std::string& passphrase,
                         const std::string& staff_id, const std::string& pin_proof) {
  // The backup turn is held until the function returns, so it covers the fetch as well as the
  // restore.
  const auto turn = await_backup_turn(call);
  TRY(require_not_in_training(call.data_directory(), "offsite restore"));
  // The PIN proof is checked before the destination is contacted, so a refused person causes no
  // download.
  TRY(require_pin_proof(call, staff_id, pin_proof, Permission::DataReset, "restoring a backup"));
  const storage::FolderBackend destination(TRY(call.read(storage::require_offsite_destination)));
  const auto staged =
      storage::stage_offsite_archive(destination, name, passphrase, storage::Backups(call.data_directory()));
  // A fetch or check that fails returns here, before restore_and_restart is called, so the venue's
  // present data stays in use.
  if (!staged) return failed(storage::fault_text(staged.error()));
  return restore_and_restart(call, *staged);
}
SLOW_COMMAND(
    offsite_restore, "name, passphrase, staffId, pinProof",
    "Fetches an archive, checks it and restores it as `restore_backup` does: the same PIN, the same "
    "\"pre_restore\" backup, the same restart. Refused without a destination. The next run fetches its photos "
    "back.");

}  // namespace
}  // namespace tessaron::app
