#pragma once

#include <array>
#include <cstddef>
#include <string_view>

/// The longest texts that the native side takes, counted in characters (Unicode code points). The bindings
/// hand the same numbers to the front end, whose boxes stop there, so that nothing a person can type or
/// paste is refused afterwards.
namespace tessaron {

/// Any text anywhere in a domain command's payload: a note, a reason, a tab's name, a customer's address.
inline constexpr std::size_t max_command_text_chars = 4000;
/// What a device is called in the devices list and on the other devices.
inline constexpr std::size_t max_device_name_chars = 64;
/// The venue's name, which heads receipts, the sign-in screen and what other devices find on the network.
inline constexpr std::size_t max_venue_name_chars = 100;
/// A person on the roster, as the sign-in screen and every order show them.
inline constexpr std::size_t max_staff_name_chars = 80;

struct TextLimit {
  /// As the front end calls it: `textLimits.commandText`.
  std::string_view name;
  std::size_t max_chars;
  std::string_view doc;
};

inline constexpr std::array text_limits{
    TextLimit{"commandText", max_command_text_chars,
              "Any text of a domain command: a note, a reason, a tab's name, a customer's address."},
    TextLimit{"deviceName", max_device_name_chars, "What a device is called."},
    TextLimit{"venueName", max_venue_name_chars, "The venue's name."},
    TextLimit{"staffName", max_staff_name_chars, "A person on the roster."},
};

}  // namespace tessaron
