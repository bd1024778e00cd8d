#pragma once

#include "desktop/bridge.h"
#include "desktop/window_states.h"
#include "model/window.h"

namespace tessaron::desktop {

/// One window that shows the embedded front end and cannot be led anywhere else. Destroying it closes the
/// window. Window thread only.
class WebWindow {
 public:
  struct Options {
    WindowRequest request;
    WindowState state;
    std::optional<std::string> background;  ///< What shows until the page has painted.
    Bridge::Invoke invoke;
    std::function<void()> close_requested;  ///< By the user. It may destroy the window.
  };

  WebWindow(WebKitWebContext* context, Options options);
  ~WebWindow();

  GtkWindow* frame() const { return frame_; }
  WebKitWebView* view() const { return view_; }
  const WindowState& state() const { return state_; }

  void emit(const std::deque<std::string>& messages) { bridge_->emit(messages); }
  void set_fullscreen(bool fullscreen);

 private:
  void restore_state();
  void follow_frame();
  void note_geometry();

  GtkWindow* const frame_;
  WebKitWebView* const view_;
  std::optional<Bridge> bridge_;  ///< Ends before the view does.
  WindowState state_;
  std::function<void()> close_requested_;
};

}  // namespace tessaron::desktop
