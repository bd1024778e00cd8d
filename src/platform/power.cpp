/*
 * Runs the power program with a single verb, waits for it and turns how it ended into success or a
 * failure text.
 */
#include "platform/power.h"

#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <cerrno>
#include <system_error>

extern char** environ;

namespace tessaron::platform {

Result<> ask_for_power(PowerAction action) {
  std::string program = power_program;
  std::string verb = action == PowerAction::Reboot ? "reboot" : "poweroff";
  std::array<char*, 3> arguments{program.data(), verb.data(), nullptr};

  pid_t child = 0;
  // `posix_spawnp` returns its error instead of setting errno.
  if (const int error =
          ::posix_spawnp(&child, program.c_str(), nullptr, nullptr, arguments.data(), environ)) {
    return failed("{}: {}", power_program, std::generic_category().message(error));
  }
  int status = 0;
  // A signal handled meanwhile can interrupt the wait, which is then resumed.
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return failed("{}: {}", power_program, std::generic_category().message(errno));
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
  // A program ended by a signal counts as refused with the shell's 128 + signal.
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // Exit code 1 gives "systemctl refused (1)"; an end by SIGTERM, which is 15, gives 143.
  return failed("{} refused ({})", power_program, code);
}

}  // namespace tessaron::platform
