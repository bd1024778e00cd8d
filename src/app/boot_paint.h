#pragma once

#include "json/value.h"
#include "model/window.h"

namespace tessaron::app {

/// How a window looks before its page has drawn anything.
struct BootPaint {
  WindowTheme theme;
  std::optional<std::string> background;  ///< "#RRGGBB"; none when the remembered colour is malformed.
};

/// Decides from the device store's `boot_paint` and `user_preferences`, either of which may be null.
BootPaint choose_boot_paint(const json::Value& remembered, const json::Value& preferences,
                            WindowTheme system_theme);

}  // namespace tessaron::app
