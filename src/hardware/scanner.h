#pragma once

#include "hardware/descriptor.h"
#include "hardware/readers.h"
#include "model/peripheral.h"

namespace tessaron::hardware {

struct ScannerOptions {
  std::string path;
  u32 baud;
  /// A pause this long ends a scan that has no terminator; zero turns that off.
  Timeout idle;
  Timeout reopen_wait{750};

  // Called on the reader's thread.
  std::function<void(const SerialScanEvent&)> on_scan;
  std::function<void(const SerialErrorEvent&)> on_error;
};

/// Barcode scanners on serial ports. One that is unplugged is picked up again when it comes back.
class Scanners {
 public:
  /// A port that already has a reader is left as it is.
  Result<> open(ScannerOptions options);
  void close(const std::string& path) { readers_.detach(path); }

 private:
  Readers readers_;
};

}  // namespace tessaron::hardware
