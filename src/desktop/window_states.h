#pragma once

#include "base/files.h"
#include "json/record.h"

namespace tessaron::desktop {

struct WindowState {
  RECORD(WindowState,
         "Position and size are those of the window when it is neither maximized nor fullscreen.");
  FIELD(u16, width);
  FIELD(u16, height);
  FIELD(std::optional<i32>, x);
  FIELD(std::optional<i32>, y);
  FIELD(bool, maximized);
  FIELD(bool, fullscreen);
};

/// Where each window was when it closed, by label, kept in .window-state.json. The kiosk preview always opens
/// as it is asked to.
class WindowStates {
 public:
  explicit WindowStates(const fs::path& data_directory);

  /// The remembered state, or else `initial`.
  WindowState recall(const std::string& label, const WindowState& initial) const;
  void remember(const std::string& label, const WindowState& state);

  /// Writes the file, if anything was remembered. A failure is only logged.
  void save() const;

 private:
  const fs::path file_;
  json::Map<WindowState> states_;
};

}  // namespace tessaron::desktop
