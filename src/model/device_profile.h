/*
 * Keeps a device's identity and its training spans, and picks the database file that it serves
 * from. is_master interprets the role text, and profile_db_file_name combines its answer with
 * `db_file` and `device_id`. The result is a bare file name, to be looked up in the data folder.
 */
#pragma once

#include "json/record.h"
#include "model/device_role.h"

namespace tessaron {

struct TrainingInfo {
  RECORD(TrainingInfo, sparse, "One span of training. Times are UTC, in whole seconds.");
  FIELD(std::string, started_at);
  FIELD(std::string, started_by_staff_id);
  FIELD(std::optional<std::string>, ended_at, "Absent while the training runs.");
};

struct DeviceProfile {
  RECORD(DeviceProfile, sparse, "This device's identity in the venue, as kept in device.json.");
  // Text: device.json may come from a newer build, whose role this one reads as none.
  FIELD(std::string, role, "\"master\", \"terminal\", \"kds\", \"display\" or \"kiosk\".");
  FIELD(std::optional<std::string>, master_url);
  FIELD(std::optional<std::string>, device_id, "Given by the master at pairing.");
  FIELD(std::optional<std::string>, device_name);
  FIELD(std::optional<std::string>, device_token,
        "The bearer token on the LAN. Never sent to the front end.");
  FIELD(
      std::optional<std::string>, master_cert_sha256,
      "Every connection to the master is verified against it; with a new certificate the device pairs again.");
  FIELD(std::optional<std::string>, db_file,
        "Set on promotion and rejoin, so that the database served before stays on disk as an archive.");
  FIELD(std::optional<TrainingInfo>, training,
        "Present while the device runs its training venue; the real profile waits in device.real.json.");
  FIELD(std::optional<TrainingInfo>, last_training,
        "The span that just ended, until the front end has recorded `training.end` and acknowledged it.");

  // A role that this build does not know becomes none, which equals no DeviceRole, so the answer
  // is false and not an error.
  bool is_master() const { return device_role(role) == DeviceRole::Master; }
};

inline constexpr const char* master_database_file = "tessaron.db";
inline constexpr const char* replica_database_file = "replica.db";
// profile_db_file_name has no fallback to this name; it returns it only when `db_file` holds it.
inline constexpr const char* training_database_file = "training.db";

/// The database, in the data folder, that a device of this profile serves from.
inline std::string profile_db_file_name(const DeviceProfile& profile) {
  // A recorded name wins over the role, which keeps a promoted device on the file it was given.
  if (profile.db_file) return *profile.db_file;
  // A master without a device id gets tessaron.db. One that holds an id from a pairing gets
  // replica.db, as does every other role.
  return profile.is_master() && !profile.device_id ? master_database_file : replica_database_file;
}

}  // namespace tessaron
