#pragma once

#include "db/table.h"
#include "model/reference_data.h"

/// The tables of the reference data that the master writes and a replica copies, each with its record.
namespace tessaron::config::reference_table {

inline constexpr db::Table<MenuCacheRow> catalog_cache{"catalog_cache"};
inline constexpr db::Table<VenueSetting> venue_config{"venue_config"};
inline constexpr db::Table<StaffRow> staff{"staff"};
inline constexpr db::Table<DeviceRegistryRow> device_registry{"device_registry"};

}  // namespace tessaron::config::reference_table
