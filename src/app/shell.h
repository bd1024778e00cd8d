#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "json/json.h"
#include "model/window.h"
#include "platform/power.h"

namespace tessaron::app {

/// Carries each event of the log, or null after some were missed, which means "reload everything".
inline constexpr std::string_view log_event_name = "tessaron://event";

/// Carries the state of the link to the master; a master is always "live".
inline constexpr std::string_view status_event_name = "tessaron://status";

/// An event as the front end receives it, on one line.
inline std::string event_message(std::string_view event, std::string_view payload_json) {
  return fmt::format(R"({{"event":{},"payload":{}}})", json::quote(event), payload_json);
}

/// What the application needs from whoever hosts its front end: the desktop's windows, or the headless
/// host. Every operation may be called from any thread but the host's own window thread.
class Shell {
 public:
  virtual ~Shell() = default;

  /// Sends an event to every window. It never waits, so it may be called under any lock.
  template <class Payload>
  void emit(std::string_view event, const Payload& payload) {
    if (heard()) broadcast(event_message(event, json::to_text(payload)));
  }

  /// Asks for a fresh start of the application. The running command is still answered.
  virtual void restart() = 0;

  /// Opens a window, or focuses the one that already has its label.
  virtual void open_window(const WindowRequest& request) = 0;
  virtual void close_window(const std::string& label) = 0;
  virtual bool has_window(const std::string& label) = 0;
  virtual void set_title(const std::string& label, const std::string& title) = 0;
  virtual void set_fullscreen(const std::string& label, bool fullscreen) = 0;
  virtual bool is_fullscreen(const std::string& label) = 0;
  /// Keeps the window above every other, or lets it go.
  virtual void set_kept_above(const std::string& label, bool above) = 0;

  /// Sets the look of the window frames and native dialogs; no theme means the system's.
  virtual void set_theme(std::optional<WindowTheme> theme) = 0;
  virtual std::optional<MonitorSize> primary_monitor() = 0;

  /// Shows the folder picker over a window and waits until it is closed.
  virtual std::optional<std::filesystem::path> pick_folder(const std::string& label) = 0;

  /// Hands a file to the system's default program. The caller has checked that it may.
  virtual Result<> open_file(const std::filesystem::path& file) = 0;

  virtual void toggle_touch_keyboard() = 0;

  /// Restarts or switches off the computer, through its operating system; waits for the answer.
  virtual Result<> ask_for_power(platform::PowerAction action) = 0;

  /// The origin of the pages that this host shows, the only pages that may use the helpers started beside
  /// the application: "tessaron://app" in the window.
  virtual std::string web_origin() = 0;

  /// A helper program that ships with this build, by its name: the file beside the application's own, or
  /// why there is none.
  virtual Result<std::filesystem::path> sidecar_program(std::string_view name);

 private:
  virtual void broadcast(std::string message) = 0;
  /// Whether anything hears what is broadcast; a host that knows nothing does is spared making the messages.
  virtual bool heard() const { return true; }
};

}  // namespace tessaron::app
