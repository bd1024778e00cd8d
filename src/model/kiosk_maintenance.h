#pragma once

#include "json/record.h"

/// What staff did in a kiosk's own menu, as the kiosk records it in the venue's log.
namespace tessaron {

struct KioskMaintenancePayload {
  static constexpr std::string_view type = "kiosk.maintenance";
  RECORD(KioskMaintenancePayload, "One use of a kiosk's menu.");
  FIELD(std::string, action);
  FIELD(std::string, occurred_at, "An RFC 3339 time, by the kiosk's clock.");
};

struct KioskMaintenanceRecordedPayload {
  static constexpr std::string_view type = "kiosk.maintenance";
  RECORD(KioskMaintenanceRecordedPayload);
  FIELD(std::string, action);
  FIELD(std::string, occurred_at);
  FIELD(std::string, device_id, "A replica's log does not know which device an event came from.");
};

}  // namespace tessaron
