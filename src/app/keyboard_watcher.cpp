/*
 * Polls for a physical keyboard on a thread of its own and tells the shell of each change; the
 * state found at the start is only logged.
 */
#include "app/keyboard_watcher.h"

#include <condition_variable>

#include "base/log.h"
#include "platform/keyboard.h"

namespace tessaron::app {
namespace {

constexpr std::chrono::seconds poll_interval{10};

void watch_physical_keyboard(std::stop_token stop, Shell& shell) {
  bool attached = platform::has_physical_keyboard();
  log::info("Initial keyboard state: has_physical={}", attached);

  std::mutex mutex;
  std::condition_variable_any sleep;
  std::unique_lock lock(mutex);
  // False after each ten-second pause and true as soon as a stop is requested, so the thread's
  // owner never sits out the interval when it joins.
  while (!sleep.wait_for(lock, stop, poll_interval, [&] { return stop.stop_requested(); })) {
    if (platform::has_physical_keyboard() == attached) continue;
    attached = !attached;
    log::info("Keyboard state changed: has_physical={}", attached);
    shell.emit("keyboard-state-changed", attached);
  }
}

}  // namespace

KeyboardWatcher::KeyboardWatcher(Shell& shell) : thread_(watch_physical_keyboard, std::ref(shell)) {}

}  // namespace tessaron::app
