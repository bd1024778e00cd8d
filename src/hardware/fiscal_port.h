#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "hardware/descriptor.h"

namespace tessaron::hardware {

/// The serial ports of fiscal devices, each by its path as the caller names it. Their protocol lives in the
/// front end; this only moves bytes. A port stays open after a failed read or write, and a slow read on one
/// port holds up none of the others.
class FiscalPorts {
 public:
  /// The most that one read gathers from a line that never goes quiet.
  static constexpr std::size_t max_answer_bytes = 4096;

  /// Does nothing when the port is open at this speed already; at another speed, or when its device went
  /// away, it is opened afresh.
  Result<> open(const std::string& path, u32 baud);
  /// Closing a port that is not open is no error.
  void close(const std::string& path);

  Result<> write(const std::string& path, std::string_view bytes);

  /// Waits up to `timeout` for an answer to begin, then gathers it until the line has been quiet for 40 ms.
  /// Always looks at least once, so a time-out of 0 still sees what is waiting.
  Result<std::string> read(const std::string& path, Timeout timeout);

 private:
  struct Port {
    std::mutex turn;  ///< Held for each whole open, write, read or close of this path.
    std::optional<Descriptor> descriptor;
    u32 baud = 0;
  };

  /// The path's entry, made when `make` and missing.
  std::shared_ptr<Port> entry(const std::string& path, bool make);
  void forget(const std::string& path, const std::shared_ptr<Port>& port);

  std::mutex mutex_;  ///< Guards the map alone, never a port's work.
  std::map<std::string, std::shared_ptr<Port>, std::less<>> ports_;
};

}  // namespace tessaron::hardware
