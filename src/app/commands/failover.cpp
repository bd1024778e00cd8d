/*
 * Moves the master role between devices when the master is lost or replaced. `promote_to_master`
 * turns a replica into the master of a new epoch, and `rejoin_as_replica` turns a former master
 * into a terminal of its successor, after reporting the events that the successor never received.
 * Both refuse during training and check a manager's PIN proof first, then swap the running role
 * inside `change_role`. In both, the old role is shut down before its replacement starts, and the
 * profile is saved in between.
 */
#include "app/application.h"
#include "app/command.h"
#include "app/device_profile.h"
#include "app/master_runtime.h"
#include "app/replica_runtime.h"
#include "app/role_change.h"
#include "db/database.h"
#include "lan/replica/unsynced_report.h"

namespace tessaron::app {
namespace {

using Text = const std::string&;

// Keeps everything else of the replica's profile, but drops the master's address and certificate,
// since this device now is the master. `db_file` is set explicitly, so the new master opens the
// replica's own database and the caller may dereference the field.
DeviceProfile promoted_profile(const DeviceProfile& replica) {
  auto master = replica;
  master.role = json::wire_name(DeviceRole::Master);
  master.master_url.reset();
  master.master_cert_sha256.reset();
  master.db_file = profile_db_file_name(replica);
  return master;
}

// The connection is local and closes on return, before the master runtime opens the same file.
Result<> begin_next_epoch(const fs::path& file, std::string_view device_id) {
  auto db = TRY(db::open_database(file));
  const i64 epoch = TRY(lan::adopt_venue_epoch(db, device_id));
  log::info("promoted to master at epoch {}", epoch);
  return {};
}

Result<DeviceProfile> promote_to_master(Call& call, Text staff_id, Text pin_proof) {
  TRY(require_not_in_training(call.data_directory(), "promote to master"));
  TRY(require_device_manager(call, staff_id, pin_proof, "promotion"));

  DeviceProfile profile;
  TRY(call.runtime().change_role([&](std::unique_ptr<RuntimeRole>& running) -> Result<> {
    if (!running) return failed("device not set up");
    const auto* replica = dynamic_cast<ReplicaRuntime*>(running.get());
    if (!replica) return failed("already the master");
    // Copied out now, because the client belongs to the role that is destroyed below.
    const auto device_id = replica->client()->device_id();
    const auto before =
        load_device_profile(call.data_directory())
            .value_or(DeviceProfile{.role = std::string(json::wire_name(DeviceRole::Terminal))});
    profile = promoted_profile(before);

    // The epoch first and the profile second, both before the engine writes anything: wherever the power
    // fails, the device comes back as an intact replica or as the master of the new epoch.
    running.reset();
    TRY(explained("promotion failed", begin_next_epoch(call.data_directory() / *profile.db_file, device_id)));
    TRY(save_profile(call, profile));
    auto master = start_master_runtime(call.application(), *profile.db_file);
    // The saved profile already says master at this point. If the master could not start, the old
    // profile is put back so that the next start comes up as a replica.
    if (!master) TRY(save_profile(call, before));
    running = TRY(explained("promotion failed", std::move(master)));
    return {};
  }));
  return profile_without_token(profile);
}
COMMAND(promote_to_master, "staffId, pinProof",
        "Makes this terminal the master of a new epoch. The other devices keep their tokens, and are pointed "
        "at it with `set_master_url`.");

/// How far the master that `profile` was just paired with has received this device's epoch.
Result<engine::LogPosition> place_of_the_split(const DeviceProfile& profile, i64 epoch) {
  lan::MasterClient new_master(TRY(master_access_of(profile)));
  // Asks about this device's old epoch, not the new master's current one. If the answer is 120 for
  // epoch 3, the split is at epoch 3, seq 120, and what this device logged after that is what gets
  // reported.
  const auto seq = new_master.master_last_seq(epoch);
  if (!seq) return failure_from_master_call(seq.error());
  return engine::LogPosition{epoch, *seq};
}

Result<RejoinResult> write_report(const fs::path& database, engine::LogPosition split, const fs::path& file) {
  auto db = TRY(db::Connection::open(database));
  const auto lost = TRY(lan::events_after_cursor(db, split));
  const auto report = lan::unsynced_orders_report(lost, split);
  TRY(explained("could not write report", write_file_atomically(file, report)));
  // `lost_events` counts log events, not orders; one order may account for several.
  return RejoinResult{.report = report, .report_path = file.string(), .lost_events = std::ssize(lost)};
}

Result<RejoinResult> rejoin_as_replica(Call& call, Text master_url, Text code, Text device_name,
                                       Text staff_id, Text pin_proof) {
  TRY(require_not_in_training(call.data_directory(), "rejoin as replica"));
  TRY(require_device_manager(call, staff_id, pin_proof, "rejoining"));
  // Doubles as the role check: on a replica `on_master` fails, and the device is sent to
  // `set_master_url` instead.
  const auto epoch = call.on_master([](engine::Engine& engine) { return Result<i64>(engine.epoch()); });
  if (!epoch) return failed("only an (old) master rejoins; replicas use set_master_url");

  auto profile = TRY(pair_as(call, DeviceRole::Terminal, master_url, code, device_name));
  const auto split = TRY(place_of_the_split(profile, *epoch));
  // The clock is cut to whole seconds and never goes below zero. One value names both files: at
  // second 1000 in epoch 3 they are `unsynced-orders-epoch3-1000.txt` and `replica-1000.db`. The
  // replica thus gets a database name of its own, and the old database stays as the archive.
  const auto now = std::max<i64>(call.clock().now().time_since_epoch() / std::chrono::seconds(1), 0);
  const auto report_file = call.data_directory() / fmt::format("unsynced-orders-epoch{}-{}.txt", *epoch, now);
  profile.db_file = fmt::format("replica-{}.db", now);

  RejoinResult result;
  TRY(call.runtime().change_role([&](std::unique_ptr<RuntimeRole>& running) -> Result<> {
    // The epoch was read and the pairing done before `change_role` began, so the role may have
    // changed since then.
    if (!running || !running->engine()) return failed("runtime changed mid-rejoin");
    // Has to be read before the new profile is saved, while the device's settings still name the
    // old master's database.
    const auto archive = database_file_name(call.data_directory());
    // Once while a failure still leaves the master running, and again when no device can add a sale.
    TRY(write_report(archive, split, report_file));
    running.reset();
    // Overwrites the first report at the same path, so a sale made between the two is included.
    // Only once this has succeeded does the profile change.
    result = TRY(write_report(archive, split, report_file));

    TRY(save_profile(call, profile));
    running = TRY(explained("could not start replica", start_replica_runtime(call.application(), profile)));
    return {};
  }));
  result.profile = profile_without_token(profile);
  return result;
}
SLOW_COMMAND(rejoin_as_replica, "masterUrl, code, deviceName, staffId, pinProof",
             "Makes an old master a terminal of the one that took its place. What it accepted alone is not "
             "merged but reported, and its database stays on disk.");

}  // namespace
}  // namespace tessaron::app
