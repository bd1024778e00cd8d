#pragma once

#include <thread>

#include "app/application.h"
#include "app/event_backlog.h"
#include "desktop/theme.h"
#include "desktop/web_window.h"

namespace tessaron::desktop {

/// The application in GTK windows. The thread that makes it is the window thread, which only paints and
/// relays.
class DesktopShell final : public app::Shell {
 public:
  enum class Ending { Exit, Restart };

  /// With `automated`, a WebDriver may take the main window over.
  /// A `restreamer_port` moves this device's own restreamer off its usual port, as windows driven side by
  /// side each need their own.
  DesktopShell(fs::path data_directory, bool automated, std::optional<u16> restreamer_port = std::nullopt);

  /// Opens the main window and returns when the application has stopped, or with the reason it could not
  /// start.
  Result<Ending> run(app::Application::Surroundings surroundings);

  void restart() override;
  void open_window(const WindowRequest& request) override;
  void close_window(const std::string& label) override;
  bool has_window(const std::string& label) override;
  void set_title(const std::string& label, const std::string& title) override;
  void set_fullscreen(const std::string& label, bool fullscreen) override;
  bool is_fullscreen(const std::string& label) override;
  void set_kept_above(const std::string& label, bool above) override;
  void set_theme(std::optional<WindowTheme> theme) override;
  std::optional<MonitorSize> primary_monitor() override;
  std::optional<fs::path> pick_folder(const std::string& label) override;
  Result<> open_file(const fs::path& file) override;
  void toggle_touch_keyboard() override;
  Result<> ask_for_power(platform::PowerAction action) override { return platform::ask_for_power(action); }
  std::string web_origin() override;

 private:
  void broadcast(std::string message) override;

  // All below belongs to the window thread.
  WebWindow* find_window(const std::string& label);
  void add_window(const WindowRequest& request);
  void remove_window(const std::string& label);
  /// Closes the window unless it is the kiosk's locked one.
  void close_if_allowed(const std::string& label);
  void offer_main_window_to_driver();

  /// Closes the windows and stops the application beside the main loop, which its last commands may still
  /// need.
  void stop(Result<Ending> ending);

  const fs::path data_directory_;
  const bool automated_;
  const std::optional<u16> restreamer_port_;
  app::EventBacklog backlog_;
  Theme theme_;
  WindowStates window_states_;
  platform::GObjectPtr<WebKitWebContext> web_context_;
  std::map<std::string, WebWindow> windows_;
  std::unique_ptr<app::Application> application_;  ///< Null once it is being stopped.
  Result<Ending> ending_;
  std::jthread stopper_;
};

}  // namespace tessaron::desktop
