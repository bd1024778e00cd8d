#pragma once

#include <gtk/gtk.h>

#include "model/window.h"
#include "platform/glib.h"

namespace tessaron::desktop {

/// The light or dark look of window frames and dialogs, which is also what pages see as the colour scheme.
/// Window thread only.
class Theme {
 public:
  Theme();
  Theme(const Theme&) = delete;
  Theme& operator=(const Theme&) = delete;

  /// What the user's desktop prefers.
  WindowTheme system() const;

  /// No theme follows the desktop, also when that changes.
  void choose(std::optional<WindowTheme> theme);

 private:
  void apply();

  bool toolkit_is_dark_;                     ///< As it was before we changed it.
  platform::GObjectPtr<GSettings> desktop_;  ///< Null on a desktop without a colour-scheme setting.
  std::optional<WindowTheme> chosen_;
};

}  // namespace tessaron::desktop
