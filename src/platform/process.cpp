#include "platform/process.h"

#include <glib.h>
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

}  // namespace tessaron::platform
