/*
 * Keeps serial ports open between calls and moves raw bytes through them. Each call finds the
 * path's entry under the map's mutex, lets that go, and then holds the entry's own turn until it
 * is done. The map's mutex may be taken inside a turn, as forget does, but a turn must not be
 * awaited while the mutex is held, or the two could deadlock and one slow port would stall the
 * rest.
 */
#include "hardware/fiscal_port.h"

#include <poll.h>

#include <algorithm>
#include <chrono>

#include "hardware/serial_port.h"

namespace tessaron::hardware {
namespace {

using namespace std::chrono_literals;

constexpr Timeout shortest_wait = 20ms;
constexpr Timeout longest_wait = 5min;
constexpr Timeout quiet_line = 40ms;
constexpr Timeout write_wait = 5s;
constexpr std::size_t piece_bytes = 512;

Failure explain(const std::string& path, const PortError& error) {
  switch (error.cause) {
    case PortError::Cause::Missing:
      return failed("no device at {} — check the cable, and that the device is switched on", path);
    case PortError::Cause::Denied:
      return failed(
          "no permission to open {} — this user must be in the serial group (dialout on Debian/Ubuntu, uucp on "
          "Arch/Manjaro), and the session restarted",
          path);
    default: return failed("could not open {}: {}", path, error.message);
  }
}

/// Whether the device behind an open port is still there: a pulled cable hangs the port up for good.
bool is_attached(const Descriptor& port) {
  // No events are asked for, as poll reports a hang-up, an error and a bad descriptor regardless,
  // and a wait of 0 makes this a check that never blocks.
  pollfd watched{port.number(), 0, 0};
  if (::poll(&watched, 1, 0) < 0) return false;
  return (watched.revents & (POLLHUP | POLLERR | POLLNVAL)) == 0;
}

Failure not_open(const std::string& path) {
  return failed("fiscal port {} is not open", path);
}

}  // namespace

std::shared_ptr<FiscalPorts::Port> FiscalPorts::entry(const std::string& path, bool make) {
  const std::scoped_lock lock(mutex_);
  const auto held = ports_.find(path);
  if (held != ports_.end()) return held->second;
  if (!make) return nullptr;
  return ports_.emplace(path, std::make_shared<Port>()).first->second;
}

// Erases the entry only while the map still holds this very one, so that a newer entry made for
// the same path survives.
void FiscalPorts::forget(const std::string& path, const std::shared_ptr<Port>& port) {
  const std::scoped_lock lock(mutex_);
  if (const auto held = ports_.find(path); held != ports_.end() && held->second == port) ports_.erase(held);
}

Result<> FiscalPorts::open(const std::string& path, u32 baud) {
  const auto port = entry(path, true);
  const std::scoped_lock turn(port->turn);
  // A port whose device went away is opened afresh, so that the device can be plugged back in.
  if (port->descriptor && port->baud == baud && is_attached(*port->descriptor)) return {};
  // The old descriptor must go first: its lock on the terminal would make open_serial_port answer
  // busy.
  port->descriptor.reset();
  auto opened = open_serial_port(path, baud);
  if (!opened) {
    forget(path, port);
    return explain(path, opened.error());
  }
  port->descriptor.emplace(*std::move(opened));
  port->baud = baud;
  return {};
}

void FiscalPorts::close(const std::string& path) {
  const auto port = entry(path, false);
  if (!port) return;
  // A read under way keeps its turn to the end, so closing can wait as long as that read does.
  const std::scoped_lock turn(port->turn);
  port->descriptor.reset();
  forget(path, port);
}

Result<> FiscalPorts::write(const std::string& path, std::string_view bytes) {
  const auto port = entry(path, false);
  if (!port) return not_open(path);
  const std::scoped_lock turn(port->turn);
  // The entry may have been emptied while this call waited for its turn, by a close for one.
  if (!port->descriptor) return not_open(path);
  const auto written = port->descriptor->write_all(bytes, write_wait);
  if (!written) return failed("writing to {} failed: {}", path, written.error().message);
  return {};
}

Result<std::string> FiscalPorts::read(const std::string& path, Timeout timeout) {
  const auto port = entry(path, false);
  if (!port) return not_open(path);
  const std::scoped_lock turn(port->turn);
  if (!port->descriptor) return not_open(path);
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::clamp(timeout, Timeout::zero(), longest_wait);
  auto quiet_until = deadline;
  std::string answer;
  // The bound ends the read on a line that never stops chattering.
  while (answer.size() < max_answer_bytes) {
    const auto left = std::chrono::ceil<Timeout>((answer.empty() ? deadline : quiet_until) - Clock::now());
    // Before the first byte the wait is at least 20 ms, so a time-out of 0 still looks once;
    // afterwards only the rest of the quiet spell is left. With a piece at 10 ms and a last one at
    // 45 ms, the read ends at about 85 ms.
    const auto wait = answer.empty() ? std::max(left, shortest_wait) : std::max(left, Timeout::zero());
    const auto piece =
        port->descriptor->read_some(std::min(piece_bytes, max_answer_bytes - answer.size()), wait);
    if (!piece) return failed("reading from {} failed: {}", path, piece.error().message);
    if (!piece->empty()) {
      answer += *piece;
      // Once an answer has begun it is read to its end, past the deadline if need be.
      quiet_until = Clock::now() + quiet_line;
    } else if (Clock::now() >= (answer.empty() ? deadline : quiet_until)) {
      break;
    }
  }
  return answer;
}

}  // namespace tessaron::hardware
