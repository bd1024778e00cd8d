#pragma once

#include "json/record.h"

namespace tessaron {

/// The master asking one device, or every device, to look for an update and install it if that device's own
/// rules allow. Like the display signals it is fleeting: a device that is not connected never hears of it.
struct UpdateRequest {
  RECORD(UpdateRequest, "The master asking its devices to look for an update.");
  FIELD(std::optional<std::string>, device_id, lenient,
        "The device asked; null when every device is. On the stream, always the receiving device.");
  FIELD(std::optional<std::string>, version, lenient,
        "The master's version, so that a device can tell a request that it has already met.");
};

}  // namespace tessaron
