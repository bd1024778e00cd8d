/*
 * Decides whether a real keyboard is attached from the kernel's list of input devices, and toggles
 * the on-screen one over the session bus. The list is walked line by line: a device's name and
 * path decide whether it counts, and its key bitmap whether one can type on it.
 */
#include "platform/keyboard.h"

#include <gio/gio.h>

#include <algorithm>
#include <charconv>
#include <mutex>

#include "base/files.h"
#include "base/log.h"
#include "base/text.h"
#include "platform/glib.h"

namespace tessaron::platform {
namespace {

/// The key codes 1 to 31: Escape, the digits and the first rows of letters. Power buttons have none of them.
constexpr u64 typing_keys = 0xFFFF'FFFE;

constexpr std::string_view unreal_names[] = {"RDP", "VIRTUAL", "TERMINPUT"};

/// `bitmap` lists hexadecimal words, the lowest key codes last.
bool has_typing_keys(std::string_view bitmap) {
  // Without a space `rfind` gives npos, and npos + 1 wraps to 0, so a lone word is taken whole.
  const auto lowest = bitmap.substr(bitmap.rfind(' ') + 1);
  u64 keys = 0;
  std::from_chars(lowest.begin(), lowest.end(), keys, 16);
  // All 31 bits must be set: a last word of fffffffffffffffe passes, while 0 does not, nor do
  // unreadable digits, which leave `keys` at 0.
  return (keys & typing_keys) == typing_keys;
}

bool is_unreal(std::string_view name) {
  const auto upper = ascii_upper(name);
  return std::ranges::any_of(unreal_names, [&](std::string_view word) { return upper.contains(word); });
}

}  // namespace

bool has_physical_keyboard() {
  const auto devices = read_file("/proc/bus/input/devices");
  if (devices) return lists_physical_keyboard(*devices);

  static std::once_flag warned;
  std::call_once(warned,
                 [&] { log::warn("the input devices cannot be listed: {}", devices.error().message); });
  return true;
}

bool lists_physical_keyboard(std::string_view input_devices) {
  constexpr std::string_view keys = "B: KEY=";
  bool unreal = false;
  for (const auto line : split(input_devices, '\n')) {
    // A name line begins a new device and sets the flag afresh, and the path line can then only
    // raise it. The bitmap is judged with what came before, so this relies on the order N, S, B
    // within a device.
    if (line.starts_with("N: Name=")) unreal = is_unreal(line);
    // Programs make their devices here; Bluetooth keyboards come under virtual/misc.
    if (line.starts_with("S: Sysfs=/devices/virtual/input/")) unreal = true;
    if (line.starts_with(keys) && !unreal && has_typing_keys(line.substr(keys.size()))) return true;
  }
  return false;
}

void toggle_touch_keyboard() {
  log::info("toggle_virtual_keyboard called");
  GErrorSlot error;
  const GObjectPtr<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, error.out()));
  if (!bus) return log::warn("Failed to toggle touch keyboard: {}", error.message());

  g_dbus_connection_call(bus.get(), "org.onboard.Onboard", "/org/onboard/Onboard/Keyboard",
                         "org.onboard.Onboard.Keyboard", "ToggleVisible", nullptr, nullptr,
                         G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
  log::info("Touch keyboard toggle initiated");
}

}  // namespace tessaron::platform
