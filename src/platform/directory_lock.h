#pragma once

#include "base/files.h"

namespace tessaron::platform {

/// One process's claim on a directory. The system lets go of it however the process ends.
class DirectoryLock {
 public:
  /// None when someone else holds it.
  static Result<std::optional<DirectoryLock>> try_acquire(const fs::path& directory);

  DirectoryLock(DirectoryLock&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
  ~DirectoryLock();

 private:
  explicit DirectoryLock(int descriptor) : descriptor_(descriptor) {}

  int descriptor_;
};

}  // namespace tessaron::platform
