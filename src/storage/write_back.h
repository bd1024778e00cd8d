#pragma once

#include <thread>
#include <vector>

#include "base/files.h"

/// Handing large writes to the disk a little at a time. Synced in one go, hundreds of megabytes would queue
/// ahead of the next sale's commit on the same disk; written out in small steps, with the disk left idle
/// between them for as long as a step took, a commit waits for one step at the most.
namespace tessaron::storage {

/// Writes out what of `file` is still only in memory. It is durable only after a sync.
Result<> write_back_gently(const fs::path& file);

/// While it lives, a thread of its own writes out, in the same way, whatever other code writes into these
/// files, so that no large write piles up in memory to be synced at once. The files need not exist yet.
/// What it meets goes unsaid: the writer's own sync tells.
class WriteBackBeside {
 public:
  explicit WriteBackBeside(std::vector<fs::path> files);

  /// For a writer that can call it as it goes: now and then it writes out what has come so far before the
  /// writer may go on, so that a writer quicker than the disk is held to its pace.
  void keep_up();

 private:
  const std::vector<fs::path> files_;
  std::chrono::steady_clock::time_point kept_up_at_;
  std::jthread thread_;
};

}  // namespace tessaron::storage
