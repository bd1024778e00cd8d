/*
 * Takes an exclusive `flock` on the directory itself without waiting, and holds it for as long as
 * the descriptor stays open.
 */
#include "platform/directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tessaron::platform {

Result<std::optional<DirectoryLock>> DirectoryLock::try_acquire(const fs::path& directory) {
  const int descriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return system_failure(errno);

  // Owns the descriptor from here on, so both unsuccessful returns close it too.
  DirectoryLock lock(descriptor);
  if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) return std::optional(std::move(lock));
  if (errno == EWOULDBLOCK) return std::nullopt;
  return system_failure(errno);
}

DirectoryLock::~DirectoryLock() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

}  // namespace tessaron::platform
