#pragma once

#include "app/shell.h"

namespace tessaron::app {

/// The base of a host without windows: their operations succeed and do nothing, and so do those that would
/// restart or switch off the computer.
class WindowlessShell : public Shell {
 public:
  void open_window(const WindowRequest&) override {}
  void close_window(const std::string&) override {}
  bool has_window(const std::string& label) override { return label == main_window; }
  void set_title(const std::string&, const std::string&) override {}
  void set_fullscreen(const std::string&, bool) override {}
  bool is_fullscreen(const std::string&) override { return false; }
  void set_kept_above(const std::string&, bool) override {}
  void set_theme(std::optional<WindowTheme>) override {}
  std::optional<MonitorSize> primary_monitor() override { return std::nullopt; }
  std::optional<std::filesystem::path> pick_folder(const std::string&) override { return std::nullopt; }
  Result<> open_file(const std::filesystem::path&) override { return {}; }
  void toggle_touch_keyboard() override {}
  Result<> ask_for_power(platform::PowerAction) override { return {}; }
  /// No page of its own: a helper then lets in only programs, which send no origin.
  std::string web_origin() override { return {}; }
};

}  // namespace tessaron::app
