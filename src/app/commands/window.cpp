/*
 * Passes requests about windows, the theme, the monitor and folders on to the shell, and keeps no
 * state of its own. Opening, closing and looking up go by a label that the caller gives, while
 * title, fullscreen and the folder picker act for the window the call came from. Only window_open
 * checks its input before the shell is reached.
 */
#include "app/command.h"
#include "app/grants.h"
#include "app/shell.h"

namespace tessaron::app {
namespace {

// The label must be among the granted ones, and this is settled before the size is looked at or
// the shell is asked.
Result<> window_open(Call& call, const WindowRequest& window) {
  if (!is_granted_window(window.label)) return failed("no window may be labelled {}", window.label);
  // Only zero is refused: 800 by 0 fails, while 1 by 1 passes.
  if (window.width == 0 || window.height == 0) return failed("a window needs a width and a height");
  call.shell().open_window(window);
  return {};
}
SHELL_SERVICE(window_open, "window", "Opens a window, or focuses the one that already has its label.");

Result<bool> window_exists(Call& call, const std::string& label) {
  return call.shell().has_window(label);
}
SHELL_SERVICE(window_exists, "label", "Whether a window of this label is open.");

// Answers success whether or not a window had this label; a caller that must know asks
// window_exists.
Result<> window_close(Call& call, const std::string& label) {
  call.shell().close_window(label);
  return {};
}
SHELL_SERVICE(window_close, "label", "Closes the window of this label, if it is open.");

// The window comes from the call and not from an argument, so a page cannot name another window
// here.
Result<> window_set_title(Call& call, const std::string& title) {
  call.shell().set_title(call.window(), title);
  return {};
}
SHELL_SERVICE(window_set_title, "title", "Sets the title of the calling window.");

Result<> window_set_fullscreen(Call& call, bool fullscreen) {
  call.shell().set_fullscreen(call.window(), fullscreen);
  return {};
}
SHELL_SERVICE(window_set_fullscreen, "fullscreen", "Takes the calling window into fullscreen or out of it.");

Result<bool> window_is_fullscreen(Call& call) {
  return call.shell().is_fullscreen(call.window());
}
SHELL_SERVICE(window_is_fullscreen, "", "Whether the calling window fills its screen.");

// Names no window, unlike the title and fullscreen commands. An absent theme is handed on as it
// is, to mean the system's look.
Result<> window_set_theme(Call& call, std::optional<WindowTheme> theme) {
  call.shell().set_theme(theme);
  return {};
}
SHELL_SERVICE(window_set_theme, "theme",
              "Sets the look of window frames and dialogs; null follows the system.");

Result<std::optional<MonitorSize>> primary_monitor(Call& call) {
  return call.shell().primary_monitor();
}
SHELL_SERVICE(primary_monitor, "", "The size of the primary monitor, or null when there is none.");

// Answers a plain optional and no Result, so cancelling is an ordinary answer and not a failure.
// The answer has to wait for the operator.
std::optional<std::string> pick_folder(Call& call) {
  return call.shell().pick_folder(call.window());
}
SLOW_COMMAND(pick_folder, "", "Lets the operator choose a local folder; null when they cancel.");

}  // namespace
}  // namespace tessaron::app
