#pragma once

#include "json/record.h"

/// What staff did in a kiosk's own menu, as the kiosk records it in the venue's log.
namespace tessaron {

/// What staff did in a kiosk's own menu.
enum class KioskMaintenanceAction {
  Unlocked,
  ShutDown,
  RePaired,
  LockedOut,
  RestartedApp,
  TestedPrinter,
  LeftKioskMode,
  BackToOrdering,
  RestartedDevice,
  InstalledUpdate,
};
WIRE_NAMES(KioskMaintenanceAction, "unlocked", "shut_down", "re_paired", "locked_out", "restarted_app",
           "tested_printer", "left_kiosk_mode", "back_to_ordering", "restarted_device", "installed_update");

struct KioskMaintenancePayload {
  static constexpr std::string_view type = "kiosk.maintenance";
  RECORD(KioskMaintenancePayload, "One use of a kiosk's menu.");
  // Text, not a KioskMaintenanceAction: the handler refuses another word in the venue's own.
  FIELD(std::string, action);
  FIELD(std::string, occurred_at, "An RFC 3339 time, by the kiosk's clock.");
};

struct KioskMaintenanceRecordedPayload {
  static constexpr std::string_view type = "kiosk.maintenance";
  RECORD(KioskMaintenanceRecordedPayload);
  FIELD(KioskMaintenanceAction, action);
  FIELD(std::string, occurred_at);
  FIELD(std::string, device_id, "A replica's log does not know which device an event came from.");
};

struct KioskMaintenanceLatest {
  RECORD(KioskMaintenanceLatest, "One kiosk's latest maintenance record.");
  FIELD(std::string, device_id);
  FIELD(std::string, action, "As the kiosk recorded it, such as \"back_to_ordering\".");
  FIELD(std::string, occurred_at, "An RFC 3339 time, by the kiosk's clock.");
};

}  // namespace tessaron
