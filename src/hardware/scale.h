#pragma once

#include <span>

#include "hardware/descriptor.h"
#include "hardware/readers.h"
#include "model/peripheral.h"

namespace tessaron::hardware {

/// Every HID device, scales first.
Result<std::vector<HidScaleInfo>> list_hid_scale_infos();

/// None for a report that holds no weight.
std::optional<ScaleReadingEvent> decode_scale_report(const std::string& path, const Bytes& report);

struct ScaleOptions {
  std::string path;
  /// A changed reading goes out at once, an unchanged one at most this often.
  Timeout heartbeat;

  // Called on the reader's thread.
  std::function<void(const ScaleReadingEvent&)> on_reading;
  std::function<void(const ScaleErrorEvent&)> on_error;
};

/// Gives the next report, or no bytes when none came within a short wait.
using ScaleReports = std::move_only_function<Result<Bytes>()>;
using OpenScale = std::function<Result<ScaleReports>(const std::string& path)>;

Result<ScaleReports> open_hid_scale(const std::string& path);

/// Point-of-sale scales. One that fails is reported once and let go, so that it can be opened again.
class Scales {
 public:
  explicit Scales(OpenScale open_device = open_hid_scale) : open_device_(std::move(open_device)) {}

  /// A scale that already has a reader is left as it is.
  Result<> open(ScaleOptions options);
  void close(const std::string& path) { readers_.detach(path); }

 private:
  OpenScale open_device_;
  Readers readers_;
};

}  // namespace tessaron::hardware
