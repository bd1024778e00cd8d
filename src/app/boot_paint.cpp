/*
 * Settles the theme first and then a background to match it, so that a window can be painted
 * before its page draws.
 */
#include "app/boot_paint.h"

namespace tessaron::app {
namespace {

constexpr std::string_view light_background = "#F7F4EE";
constexpr std::string_view dark_background = "#1F2220";

// The search starts at 1 to pass over the `#`: "#1F2220" passes, while "#FFF" fails on its length
// of 4.
bool is_hex_colour(std::string_view text) {
  return text.size() == 7 && text.starts_with('#') &&
         text.find_first_not_of("0123456789abcdefABCDEF", 1) == text.npos;
}

}  // namespace

BootPaint choose_boot_paint(const json::Value& remembered, const json::Value& preferences,
                            WindowTheme system_theme) {
  const auto mode = preferences["appearance"]["themeMode"].string_or(remembered["mode"].string_or());
  // A mode that names no `WindowTheme` leaves the choice to the system.
  const auto theme = json::from_wire_name<WindowTheme>(mode).value_or(system_theme);
  const auto built_in = theme == WindowTheme::Dark ? dark_background : light_background;
  // Colours are remembered per theme, so a changed theme never takes the other's colour. A missing
  // one gets the built-in; a malformed one ends as none below.
  const auto colour = remembered[json::wire_name(theme)].string_or(built_in);
  return {.theme = theme, .background = is_hex_colour(colour) ? std::optional(colour) : std::nullopt};
}

}  // namespace tessaron::app
