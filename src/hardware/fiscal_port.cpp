#include "hardware/fiscal_port.h"

#include <algorithm>

#include "hardware/serial_port.h"

namespace tessaron::hardware {
namespace {

using namespace std::chrono_literals;

constexpr Timeout shortest_wait = 20ms;
constexpr Timeout longest_wait = 5min;
constexpr Timeout quiet_line = 40ms;
constexpr Timeout write_wait = 5s;
constexpr std::size_t max_answer_bytes = 4096;

Failure explain(const std::string& path, const PortError& error) {
  switch (error.cause) {
    case PortError::Cause::Missing:
      return failed("no device at {} — check the cable, and that the device is switched on", path);
    case PortError::Cause::Denied:
      return failed(
          "no permission to open {} — this user must be in the serial group (dialout on Debian/Ubuntu, uucp on Arch/Manjaro), and the session restarted",
          path);
    default: return failed("could not open {}: {}", path, error.message);
  }
}

}  // namespace

Result<> FiscalPorts::open(const std::string& path, u32 baud) {
  const std::scoped_lock lock(mutex_);
  if (const auto held = ports_.find(path); held != ports_.end() && held->second.baud == baud) return {};
  ports_.erase(path);
  auto port = open_serial_port(path, baud);
  if (!port) return explain(path, port.error());
  ports_.emplace(path, Port{*std::move(port), baud});
  return {};
}

void FiscalPorts::close(const std::string& path) {
  const std::scoped_lock lock(mutex_);
  ports_.erase(path);
}

Result<const Descriptor*> FiscalPorts::require_open(const std::string& path) const {
  const auto held = ports_.find(path);
  if (held == ports_.end()) return failed("fiscal port {} is not open", path);
  return &held->second.descriptor;
}

Result<> FiscalPorts::write(const std::string& path, std::string_view bytes) {
  const std::scoped_lock lock(mutex_);
  const auto written = TRY(require_open(path))->write_all(bytes, write_wait);
  if (!written) return failed("writing to {} failed: {}", path, written.error().message);
  return {};
}

Result<std::string> FiscalPorts::read(const std::string& path, Timeout timeout) {
  const std::scoped_lock lock(mutex_);
  const Descriptor* port = TRY(require_open(path));
  std::string answer;
  // The bound ends the read on a port that never stops chattering.
  while (answer.size() <= max_answer_bytes) {
    const auto piece =
        port->read_some(512, answer.empty() ? std::clamp(timeout, shortest_wait, longest_wait) : quiet_line);
    if (!piece) return failed("reading from {} failed: {}", path, piece.error().message);
    if (piece->empty()) break;
    answer += *piece;
  }
  return answer;
}

}  // namespace tessaron::hardware
