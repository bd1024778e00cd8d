/*
 * Reads barcode scans from a serial port on a reader's thread and keeps trying to reopen the port
 * after it fails. The first open runs in the caller's thread, so its failure is returned; after
 * that, reading and reopening take turns until a stop is asked for. read_scans owns its port, so
 * the old one is closed before the next attempt.
 */
#include "hardware/scanner.h"

#include <condition_variable>

#include "base/encoding.h"
#include "hardware/serial_port.h"

namespace tessaron::hardware {
namespace {

constexpr Timeout read_wait{25};
constexpr std::size_t max_scan_bytes = 4096;
constexpr int failures_before_report = 8;

Result<Descriptor> open_scanner_port(const ScannerOptions& options) {
  auto port = open_serial_port(options.path, options.baud);
  if (port) return *std::move(port);
  std::string_view advice;
  if (port.error().cause == PortError::Cause::Missing) {
    advice =
        ". The port is not there — check the scanner is plugged in and switched to Virtual COM mode rather than keyboard mode.";
  } else if (port.error().cause == PortError::Cause::Denied) {
    advice =
        ". On Linux this is normally group membership: add the user to `uucp` (Arch/Manjaro) or `dialout` (Debian/Ubuntu) and log out and back in.";
  }
  return failed("could not open {}: {}{}", options.path, port.error().message, advice);
}

/// Cuts what arrives into scans, until the port fails or a stop is asked for. Then it closes the port.
void read_scans(Descriptor port, const ScannerOptions& options, const std::stop_token& stop) {
  std::string scan;
  // The line feed of a CR LF pair finds the scan empty, and so ends nothing.
  const auto finish = [&](ScanTerminator terminator) {
    if (!scan.empty()) options.on_scan({options.path, scan, to_bytes(scan), terminator});
    scan.clear();
  };

  auto last_heard = std::chrono::steady_clock::now();
  while (!stop.stop_requested()) {
    const auto bytes = port.read_some(256, read_wait);
    if (!bytes) return;
    const auto now = std::chrono::steady_clock::now();
    if (!bytes->empty()) last_heard = now;
    // Time is checked once per read, so with reads of 25 ms an idle limit of 60 ms ends a scan
    // after about 75 ms. Bytes that just arrived have reset last_heard and keep the scan going.
    if (options.idle > Timeout::zero() && std::chrono::floor<Timeout>(now - last_heard) >= options.idle)
      finish(ScanTerminator::Idle);

    for (const char byte : *bytes) {
      if (byte == '\r' || byte == '\n') {
        finish(byte == '\r' ? ScanTerminator::Cr : ScanTerminator::Lf);
        continue;
      }
      scan += byte;
      // A longer run is cut, not dropped: 5000 bytes and a CR give a scan of 4096 and one of 904.
      if (scan.size() == max_scan_bytes) finish(ScanTerminator::Overflow);
    }
  }
}

/// False when a stop cut the pause short.
bool pause(Timeout duration, const std::stop_token& stop) {
  // Nobody else uses this mutex; the condition variable needs one, and the stop token is what
  // wakes it early.
  std::mutex mutex;
  std::unique_lock lock(mutex);
  std::condition_variable_any().wait_for(lock, stop, duration, [] { return false; });
  return !stop.stop_requested();
}

void follow_scanner(Descriptor port, const ScannerOptions& options, const std::stop_token& stop) {
  read_scans(std::move(port), options, stop);
  for (i64 failures = 0; pause(options.reopen_wait, stop);) {
    auto reopened = open_scanner_port(options);
    if (!reopened) {
      // Equality makes this one report per outage, after about 6 seconds of failures at the
      // default 750 ms.
      if (++failures == failures_before_report) options.on_error({options.path, reopened.error().message});
      continue;
    }
    // An empty message tells that a reported outage is over; shorter ones pass in silence.
    if (std::exchange(failures, 0) >= failures_before_report) options.on_error({options.path, ""});
    read_scans(*std::move(reopened), options, stop);
  }
}

}  // namespace

Result<> Scanners::open(ScannerOptions options) {
  return readers_.attach(options.path, [&]() -> Result<Readers::Loop> {
    auto port = TRY(open_scanner_port(options));
    return [options, port = std::move(port)](std::stop_token stop) mutable {
      follow_scanner(std::move(port), options, stop);
    };
  });
}

}  // namespace tessaron::hardware
