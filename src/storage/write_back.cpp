#include "storage/write_back.h"

#include <fcntl.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>

#include "base/scope_exit.h"
#include "storage/disk.h"

namespace tessaron::storage {
namespace {

using namespace std::chrono_literals;

constexpr off_t step_bytes = 512 << 10;

/// A step that took less found nothing to write, and needs no rest after it.
constexpr auto idle_step = 200us;
constexpr auto least_rest = 2ms;

/// How often the files that others are writing are looked at. Where nothing is left to write, a look at a
/// gigabyte takes a few milliseconds.
constexpr auto sweep_interval = 20ms;
constexpr auto keep_up_interval = 50ms;

/// Walks the file in steps until `stop` says so.
template <class Stop>
Result<> write_back(const fs::path& file, Stop stop) {
  const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return last_io_failure();
  const ScopeExit close([&] { ::close(descriptor); });
  const off_t size = ::lseek(descriptor, 0, SEEK_END);
  if (size < 0) return last_io_failure();

  constexpr auto write_and_wait =
      SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER;
  for (off_t offset = 0; offset < size && !stop(); offset += step_bytes) {
    const auto start = std::chrono::steady_clock::now();
    if (::sync_file_range(descriptor, offset, step_bytes, write_and_wait) != 0) {
      // Where the file system cannot, the writer's own sync writes everything.
      return errno == ENOSYS ? Result<>{} : last_io_failure();
    }
    const auto took = std::chrono::steady_clock::now() - start;
    if (took > idle_step) std::this_thread::sleep_for(std::max<std::chrono::nanoseconds>(took, least_rest));
  }
  return {};
}

}  // namespace

Result<> write_back_gently(const fs::path& file) {
  return write_back(file, [] { return false; });
}

/// One pass over each of the files that exist.
template <class Stop>
void write_back_all(const std::vector<fs::path>& files, Stop stop) {
  for (const auto& file : files) {
    if (is_present(file)) (void)write_back(file, stop);
  }
}

WriteBackBeside::WriteBackBeside(std::vector<fs::path> files)
    : files_(std::move(files)),
      kept_up_at_(std::chrono::steady_clock::now()),
      thread_([this](std::stop_token stop) {
        std::mutex mutex;
        std::condition_variable_any woken;
        const auto stopped = [&] { return stop.stop_requested(); };
        for (std::unique_lock lock(mutex); !woken.wait_for(lock, stop, sweep_interval, stopped);) {
          write_back_all(files_, stopped);
        }
      }) {}

void WriteBackBeside::keep_up() {
  if (std::chrono::steady_clock::now() - kept_up_at_ < keep_up_interval) return;
  write_back_all(files_, [] { return false; });
  kept_up_at_ = std::chrono::steady_clock::now();
}

}  // namespace tessaron::storage
