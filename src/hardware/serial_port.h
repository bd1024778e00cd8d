#pragma once

#include <vector>

#include "base/files.h"
#include "hardware/descriptor.h"
#include "model/peripheral.h"

namespace tessaron::hardware {

/// Every port, not a guess at which are scanners.
Result<std::vector<SerialPortInfo>> list_serial_port_infos();

// What the listing makes of a port that is attached in no way the system can tell.

/// Whether the port's name is one that USB and Bluetooth adapters are given.
bool is_likely_port_name(const fs::path& path);

/// The first of `links` that leads to the same device as `port`; its name stays when the port's changes.
std::optional<std::string> stable_serial_path(const fs::path& port,
                                              const fs::path& links = "/dev/serial/by-id");

struct PortError {
  enum class Cause { Missing, Denied, Other };

  Cause cause;
  std::string message;
};

/// Opens a port for this process alone: 8 data bits, no parity, 1 stop bit, no flow control, nothing waiting.
std::expected<Descriptor, PortError> open_serial_port(const std::string& path, u32 baud);

}  // namespace tessaron::hardware
