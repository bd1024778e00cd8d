#include "platform/host.h"

#include "app/command.h"
#include "app/shell.h"
#include "base/log.h"
#include "base/text.h"
#include "base/version.h"
#include "platform/keyboard.h"

namespace tessaron::log {
using LogLevel = Level;
WIRE_NAMES(LogLevel, "trace", "debug", "info", "warn", "error");
}  // namespace tessaron::log

namespace tessaron::app {
namespace {

constexpr std::size_t max_log_chars = 16'000;

std::string host_platform(Call&) {
  return platform::host_platform_name;
}
COMMAND(host_platform, "", "The operating system this build runs on.");

bool check_physical_keyboard(Call&) {
  return platform::has_physical_keyboard();
}
COMMAND(check_physical_keyboard, "",
        "Whether a real keyboard is attached; `keyboard-state-changed` tells of changes.");

void toggle_virtual_keyboard(Call& call) {
  call.shell().toggle_touch_keyboard();
}
SLOW_COMMAND(toggle_virtual_keyboard, "", "Shows or hides the system's on-screen keyboard.");

/// Kept in every build so that the front end's bindings are the same in all of them. No build moves the clock
/// that stamps commands: a test moves it through the clock interface instead.
Result<> dev_set_clock_offset(Call&, i64 /*seconds*/) {
  return forbidden("the clock cannot be moved in a release build");
}
COMMAND(dev_set_clock_offset, "seconds",
        "Always refused: the clock that stamps commands is not moved from the front end.");

std::string app_version(Call&) {
  return std::string(tessaron::app_version());
}
SHELL_SERVICE(app_version, "", "The version of this build.");

Result<> app_restart(Call& call) {
  call.shell().restart();
  return {};
}
SHELL_SERVICE(app_restart, "", "Answers, and then starts the application afresh.");

void log_write(Call& call, log::Level level, const std::string& message) {
  log::write(level, fmt::format("[window {}] {}", call.window(), first_chars(message, max_log_chars)));
}
SHELL_SERVICE(log_write, "level, message", "Writes a line to the application's log.");

}  // namespace
}  // namespace tessaron::app
