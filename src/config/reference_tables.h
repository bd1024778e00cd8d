#pragma once

#include "db/table.h"
#include "model/reference_data.h"

/// The tables of the reference data that the master writes and a replica copies, each with its record.
namespace tessaron::config {

/// A member of the back office's roster as the staff table holds them.
struct SyncedMember {
  RECORD(SyncedMember);
  FIELD(std::string, id);
  FIELD(std::string, name);
  FIELD(std::string, role);
  FIELD(bool, active);
  FIELD(std::optional<std::string>, avatar_url);
};

/// Who owns a member's name, role and picture: "sync" (the back office) or "local". A member keeps it.
struct StaffSource {
  RECORD(StaffSource);
  FIELD(std::string, source);
};

/// A device that becomes the master: its role and that it is active, over what the registry knew of it.
struct MasterDevice {
  RECORD(MasterDevice);
  FIELD(std::string, id);
  FIELD(std::string, role);
  FIELD(bool, active);
};

/// What a device that the registry did not know is given beside that.
struct NewDeviceName {
  RECORD(NewDeviceName);
  FIELD(std::string, name);
};

namespace reference_table {

inline constexpr db::Table<MenuCacheRow> catalog_cache{"catalog_cache"};
inline constexpr db::Table<VenueSetting> venue_config{"venue_config"};
inline constexpr db::Table<StaffRow> staff{"staff"};
inline constexpr db::Table<DeviceRegistryRow> device_registry{"device_registry"};
inline constexpr db::Table<MasterDevice, NewDeviceName> master_device{"device_registry"};

/// The roster that the back office sends, which leaves a member's PIN and origin as they are.
inline constexpr db::Table<SyncedMember, StaffSource> synced_staff{"staff"};

}  // namespace reference_table
}  // namespace tessaron::config
