#pragma once

#include "db/connection.h"
#include "model/kiosk_settings.h"

namespace tessaron::config {

/// The kiosk's settings, read in one place for the engine's rules, the guest's screen and the settings page.
/// No setting can make it fail: what does not read takes its default, and a bad entry of a list is dropped.
Result<KioskConfig> load_kiosk_config(db::Connection& db);

}  // namespace tessaron::config
