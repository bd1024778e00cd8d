/*
 * Names the desktop shell's windows and describes a window to open, its theme and the size of a
 * monitor.
 */
#pragma once

#include "json/record.h"

/// The windows of the desktop shell.
namespace tessaron {

inline constexpr const char* product_name = "Tessaron POS";
inline constexpr const char* main_window = "main";
inline constexpr const char* kiosk_preview_window = "kiosk-preview";

struct WindowRequest {
  RECORD(WindowRequest, "A window that shows the front end. Sizes are in logical pixels.");
  FIELD(std::string, label, "One window at most has each label.");
  FIELD(std::string, query, "The page's query string, without the question mark.");
  FIELD(std::string, title);
  FIELD(u16, width);
  FIELD(u16, height);
};

enum class WindowTheme { Light, Dark };
WIRE_NAMES(WindowTheme, "light", "dark");

struct MonitorSize {
  // Shares its unit with WindowRequest but has a wider, signed type, so a size needs a range check
  // before it goes into a u16 there.
  RECORD(MonitorSize, "In logical pixels.");
  FIELD(i32, width);
  FIELD(i32, height);
};

}  // namespace tessaron
