/*
 * Keeps at most one thread for each path; attach first sweeps out readers whose loop has ended, so
 * that their paths can be opened again.
 */
#include "hardware/readers.h"

namespace tessaron::hardware {

Result<> Readers::attach(const std::string& path, FunctionRef<Result<Loop>()> open) {
  const std::scoped_lock lock(mutex_);
  std::erase_if(readers_, [](const auto& entry) { return entry.second.ended.load(); });
  if (readers_.contains(path)) return {};

  auto loop = TRY(open());
  // The thread holds this reference, which stays valid because a map never moves its nodes.
  Reader& reader = readers_[path];
  try {
    reader.thread = std::jthread([&reader, loop = std::move(loop)](std::stop_token stop) mutable {
      loop(std::move(stop));
      reader.ended = true;
    });
  } catch (const std::system_error& problem) {
    readers_.erase(path);
    return failed("could not start reader for {}: {}", path, problem.what());
  }
  return {};
}

void Readers::detach(const std::string& path) {
  const std::scoped_lock lock(mutex_);
  // Destroying the jthread asks its loop to stop, then joins it.
  readers_.erase(path);
}

}  // namespace tessaron::hardware
