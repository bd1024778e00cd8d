#pragma once

#include <vector>

#include "hardware/descriptor.h"
#include "model/peripheral.h"

namespace tessaron::hardware {

/// Every port, not a guess at which are scanners.
Result<std::vector<SerialPortInfo>> list_serial_port_infos();

struct PortError {
  enum class Cause { Missing, Denied, Other };

  Cause cause;
  std::string message;
};

/// Opens a port for this process alone: 8 data bits, no parity, 1 stop bit, no flow control, nothing waiting.
std::expected<Descriptor, PortError> open_serial_port(const std::string& path, u32 baud);

}  // namespace tessaron::hardware
