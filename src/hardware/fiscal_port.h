#pragma once

#include <map>
#include <mutex>

#include "hardware/descriptor.h"

namespace tessaron::hardware {

/// The serial ports of fiscal devices. Their protocol lives in the front end; this only moves bytes. A port
/// stays open after a failed read or write.
class FiscalPorts {
 public:
  /// Does nothing when the port is open at this speed already.
  Result<> open(const std::string& path, u32 baud);
  void close(const std::string& path);

  Result<> write(const std::string& path, std::string_view bytes);

  /// Waits up to `timeout` for an answer to begin, then gathers it until the line goes quiet.
  Result<std::string> read(const std::string& path, Timeout timeout);

 private:
  struct Port {
    Descriptor descriptor;
    u32 baud;
  };

  Result<const Descriptor*> require_open(const std::string& path) const;

  std::mutex mutex_;
  std::map<std::string, Port> ports_;
};

}  // namespace tessaron::hardware
