#pragma once

#include "json/record.h"

namespace tessaron {

struct LanStatus {
  RECORD(LanStatus, "What the venue asked of the master's network, beside what the machine managed.");
  FIELD(bool, enabled, "Whether the venue runs more than one device.");
  FIELD(bool, answered, "False while `enabled` is only inferred from the devices that are paired.");
  FIELD(bool, advertise, "Whether to announce the master by mDNS while `enabled`.");
  FIELD(u16, port, "The port asked for.");
  FIELD(std::optional<u16>, listening_on, "The port bound; null when switched off, or after an `error`.");
  FIELD(bool, advertising, "Whether the announcement is up.");
  FIELD(std::optional<std::string>, error, "Why there is no server although the venue asked for one.");
  FIELD(std::optional<std::string>, cert_sha256,
        "The fingerprint to compare with the joining device's screen.");
  FIELD(std::vector<std::string>, addresses, "What a joining device is told to type.");
  FIELD(std::string, master_device_id,
        "This device's row. After a promotion, two rows have the role \"master\".");
};

}  // namespace tessaron
