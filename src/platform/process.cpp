#include "platform/process.h"

#include <glib.h>
#include <malloc.h>
#include <unistd.h>

#include <cerrno>

#include "base/text.h"

namespace tessaron::platform {

fs::path running_program() {
  return fs::read_symlink("/proc/self/exe");
}

void reap_inherited_children() {
  const auto children = read_file(fmt::format("/proc/self/task/{}/children", ::getpid())).value_or("");
  for (const auto word : split(children, ' ')) {
    if (const auto child = parse_integer(word))
      g_child_watch_add(
          static_cast<GPid>(*child), [](GPid, gint, gpointer) {}, nullptr);
  }
}

Failure run_afresh(const fs::path& program, char** argv) {
  // The web view's helper processes end when their sockets close, and none may be inherited.
  ::close_range(STDERR_FILENO + 1, ~0U, CLOSE_RANGE_CLOEXEC);
  ::execv(program.c_str(), argv);
  return system_failure(errno);
}

namespace {

/// Blocks from this size up are mapped on their own and given back as soon as they are freed: far more than
/// a sale's commands hold in one piece, far less than a read of many orders.
constexpr int mapped_block_bytes = 1 << 20;
/// A thread's heap gives back its free end once that is this large.
constexpr int kept_free_end_bytes = 2 << 20;

}  // namespace

void give_back_freed_memory_soon() {
  // Setting either one stops glibc moving both.
  (void)::mallopt(M_MMAP_THRESHOLD, mapped_block_bytes);
  (void)::mallopt(M_TRIM_THRESHOLD, kept_free_end_bytes);
}

void give_back_freed_memory() {
  (void)::malloc_trim(0);
}

}  // namespace tessaron::platform
