#pragma once

#include "db/connection.h"

/// What a master exposes on the network.
namespace tessaron::config {

inline constexpr u16 default_lan_port = 7355;

/// The lowest port that the venue network may take, since binding below it needs privileges. A stored port
/// below it reads as the default.
inline constexpr u16 lowest_lan_port = 1024;

/// Multi-device mode. Until the switch is set, it is on as soon as another device is paired.
Result<bool> lan_enabled(db::Connection& db);

Result<u16> lan_port(db::Connection& db);

/// Whether the master announces itself by mDNS; on until switched off.
Result<bool> lan_advertise_enabled(db::Connection& db);

}  // namespace tessaron::config
