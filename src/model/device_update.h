/*
 * Carries the master's request that one device, or all of them, look for an update, with its own
 * version for the device to compare.
 */
#pragma once

#include "json/record.h"

namespace tessaron {

struct UpdateRequest {
  RECORD(
      UpdateRequest,
      "The master asking a device to check for an update and install it if its own rules allow. It is never "
      "stored, so a device that was off never hears it.");
  FIELD(std::optional<std::string>, device_id, "Null when every device is asked.");
  FIELD(std::optional<std::string>, version,
        "The master's own, so that a device can tell that it is up to date.");
};

}  // namespace tessaron
