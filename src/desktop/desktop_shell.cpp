#include "desktop/desktop_shell.h"

#include <glib-unix.h>

#include "app/boot_paint.h"
#include "base/log.h"
#include "desktop/dialogs.h"
#include "desktop/web_context.h"
#include "desktop/window_thread.h"
#include "platform/keyboard.h"

namespace tessaron::desktop {
namespace {

const WindowRequest start_window{.label = main_window, .title = product_name, .width = 1440, .height = 900};

app::BootPaint read_boot_paint(app::DeviceStore& store, WindowTheme system_theme) {
  return app::choose_boot_paint(store.get("boot_paint").value_or(nullptr),
                                store.get("user_preferences").value_or(nullptr), system_theme);
}

}  // namespace

DesktopShell::DesktopShell(fs::path data_directory, bool automated, std::optional<u16> restreamer_port)
    : data_directory_(std::move(data_directory)),
      automated_(automated),
      restreamer_port_(restreamer_port),
      window_states_(data_directory_) {}

Result<DesktopShell::Ending> DesktopShell::run(app::Application::Surroundings surroundings) {
  application_ = TRY(app::Application::open(*this, std::move(surroundings)));
  app::log_to_data_directory(data_directory_);
  if (restreamer_port_) {
    auto place = application_->services().restreamer.place();
    place.api_port = *restreamer_port_;
    application_->services().restreamer.move_to(std::move(place));
  }
  application_->start([this](Result<> started) {
    if (!started) post_to_window_thread([this, failure = Failure(started.error())] { stop(failure); });
  });

  web_context_ = make_web_context(data_directory_ / "webview");
  if (automated_) offer_main_window_to_driver();
  theme_.choose(read_boot_paint(application_->store(), theme_.system()).theme);
  add_window(start_window);

  const auto on_signal = [](gpointer self) -> gboolean {
    static_cast<DesktopShell*>(self)->stop(Ending::Exit);
    return G_SOURCE_CONTINUE;
  };
  const auto signal_sources = {g_unix_signal_add(SIGINT, on_signal, this),
                               g_unix_signal_add(SIGTERM, on_signal, this)};
  gtk_main();
  for (const guint source : signal_sources) g_source_remove(source);
  stopper_.join();
  return ending_;
}

void DesktopShell::stop(Result<Ending> ending) {
  if (!application_) return;
  ending_ = std::move(ending);
  for (const auto& [label, window] : windows_) window_states_.remember(label, window.state());
  windows_.clear();

  stopper_ = std::jthread([this, application = std::move(application_)]() mutable {
    window_states_.save();
    application.reset();
    post_to_window_thread(gtk_main_quit);
  });
}

void DesktopShell::offer_main_window_to_driver() {
  const auto on_session = +[](DesktopShell* shell, WebKitAutomationSession* session) {
    const auto main_view = +[](DesktopShell* self) -> WebKitWebView* {
      const auto* window = self->find_window(main_window);
      return window ? window->view() : nullptr;
    };
    g_autoptr(WebKitApplicationInfo) info = webkit_application_info_new();
    webkit_application_info_set_name(info, product_name);
    webkit_automation_session_set_application_info(session, info);
    g_signal_connect_swapped(session, "create-web-view", G_CALLBACK(main_view), shell);
  };
  webkit_web_context_set_automation_allowed(web_context_.get(), TRUE);
  g_signal_connect_swapped(web_context_.get(), "automation-started", G_CALLBACK(on_session), this);
}

WebWindow* DesktopShell::find_window(const std::string& label) {
  const auto entry = windows_.find(label);
  return entry == windows_.end() ? nullptr : &entry->second;
}

void DesktopShell::add_window(const WindowRequest& request) {
  const WindowState initial{
      .width = request.width, .height = request.height, .fullscreen = request.label == main_window};
  windows_.try_emplace(request.label, web_context_.get(),
                       WebWindow::Options{
                           .request = request,
                           .state = window_states_.recall(request.label, initial),
                           .background = read_boot_paint(application_->store(), theme_.system()).background,
                           .invoke = std::bind_front(&app::Application::invoke, application_.get()),
                           .close_requested = [this, label = request.label] { close_if_allowed(label); },
                       });
}

void DesktopShell::remove_window(const std::string& label) {
  const auto* window = find_window(label);
  if (!window) return;
  window_states_.remember(label, window->state());
  windows_.erase(label);
  if (windows_.empty()) stop(Ending::Exit);
}

void DesktopShell::close_if_allowed(const std::string& label) {
  // A locked kiosk stays up whatever a guest or the window manager asks; staff leave through its menu.
  if (label == main_window && application_ && application_->services().kiosk_lock.engaged()) {
    log::info("refused to close the locked kiosk window");
    return;
  }
  remove_window(label);
}

void DesktopShell::broadcast(std::string message) {
  if (!backlog_.add(std::move(message))) return;
  post_to_window_thread([this] {
    const auto messages = backlog_.take_all();
    for (auto& [label, window] : windows_) window.emit(messages);
  });
}

void DesktopShell::restart() {
  post_to_window_thread([this] { stop(Ending::Restart); });
}

void DesktopShell::open_window(const WindowRequest& request) {
  on_window_thread([&] {
    if (const auto* window = find_window(request.label)) return gtk_window_present(window->frame());
    if (application_) add_window(request);
  });
}

void DesktopShell::close_window(const std::string& label) {
  on_window_thread([&] { close_if_allowed(label); });
}

bool DesktopShell::has_window(const std::string& label) {
  return on_window_thread([&] { return windows_.contains(label); });
}

void DesktopShell::set_title(const std::string& label, const std::string& title) {
  on_window_thread([&] {
    if (const auto* window = find_window(label)) gtk_window_set_title(window->frame(), title.c_str());
  });
}

void DesktopShell::set_fullscreen(const std::string& label, bool fullscreen) {
  on_window_thread([&] {
    if (auto* window = find_window(label)) window->set_fullscreen(fullscreen);
  });
}

void DesktopShell::set_kept_above(const std::string& label, bool above) {
  on_window_thread([&] {
    if (const auto* window = find_window(label)) gtk_window_set_keep_above(window->frame(), above);
  });
}

bool DesktopShell::is_fullscreen(const std::string& label) {
  return on_window_thread([&] {
    const auto* window = find_window(label);
    return window && window->state().fullscreen;
  });
}

void DesktopShell::set_theme(std::optional<WindowTheme> theme) {
  on_window_thread([&] { theme_.choose(theme); });
}

std::optional<MonitorSize> DesktopShell::primary_monitor() {
  return on_window_thread([]() -> std::optional<MonitorSize> {
    // Wayland names no monitor as the primary one.
    auto* display = gdk_display_get_default();
    auto* monitor = gdk_display_get_primary_monitor(display);
    if (!monitor) monitor = gdk_display_get_monitor(display, 0);
    if (!monitor) return std::nullopt;

    GdkRectangle area{};
    gdk_monitor_get_geometry(monitor, &area);
    return MonitorSize{area.width, area.height};
  });
}

std::optional<fs::path> DesktopShell::pick_folder(const std::string& label) {
  return on_window_thread([&] {
    const auto* window = find_window(label);
    return window ? run_folder_picker(window->frame()) : std::nullopt;
  });
}

Result<> DesktopShell::open_file(const fs::path& file) {
  const auto uri = platform::take_text(g_filename_to_uri(file.c_str(), nullptr, nullptr));
  platform::GErrorSlot error;
  if (g_app_info_launch_default_for_uri(uri.c_str(), nullptr, error.out())) return {};
  return failed("could not open it: {}", error.message());
}

std::string DesktopShell::web_origin() {
  auto origin = std::string(front_end_root);
  if (origin.ends_with('/')) origin.pop_back();
  return origin;
}

void DesktopShell::toggle_touch_keyboard() {
  platform::toggle_touch_keyboard();
}

}  // namespace tessaron::desktop
