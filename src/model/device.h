#pragma once

#include "json/record.h"

namespace tessaron {

struct DeviceStartedPayload {
  static constexpr std::string_view type = "device.started";
  RECORD(DeviceStartedPayload);
  FIELD(std::string, device_id);
  FIELD(std::string, role);
  FIELD(std::string, app_version);
};

}  // namespace tessaron
