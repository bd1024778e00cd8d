#pragma once

#include <thread>

#include "app/shell.h"

namespace tessaron::app {

/// Emits `keyboard-state-changed` when a physical keyboard comes or goes, for as long as it lives.
class KeyboardWatcher {
 public:
  explicit KeyboardWatcher(Shell& shell);

 private:
  std::jthread thread_;
};

}  // namespace tessaron::app
