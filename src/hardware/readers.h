#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "base/function_ref.h"
#include "base/result.h"

namespace tessaron::hardware {

/// The threads that listen to attached devices, at most one for each path.
class Readers {
 public:
  using Loop = std::move_only_function<void(std::stop_token)>;

  /// Opens the device and runs the loop that `open` answers, unless the path has a live reader already.
  Result<> attach(const std::string& path, FunctionRef<Result<Loop>()> open);

  /// Waits until the device is closed, so that it can be opened again at once.
  void detach(const std::string& path);

 private:
  struct Reader {
    std::atomic<bool> ended = false;
    std::jthread thread;
  };

  std::mutex mutex_;
  std::map<std::string, Reader> readers_;
};

}  // namespace tessaron::hardware
