/*
 * Holds the settings of the order screen, the pick-up board and the camera wall. Each of the three
 * flattens ScreenLook, so the switch, theme and language sit beside its own fields. The fields are
 * optional, which keeps an absent value distinct from one that was set; whoever reads them applies
 * the default named at the field.
 */
#pragma once

#include "json/record.h"

/// How the venue set up its guest screens. A value that does not read takes its default, which leaves the
/// screen off.
namespace tessaron {

/// system leaves the device's own choice.
enum class DisplayTheme { System, Light, Dark };
WIRE_NAMES(DisplayTheme, "system", "light", "dark");

/// What every guest screen holds, flattened.
struct ScreenLook {
  RECORD(ScreenLook);
  FIELD(std::optional<bool>, enabled, lenient, omit_absent, "On for true alone.");
  FIELD(std::optional<DisplayTheme>, theme, lenient, omit_absent);
  FIELD(std::optional<std::string>, locale, lenient, omit_absent, "Absent is the device's language.");
};

struct OrderDisplayDoc {
  RECORD(OrderDisplayDoc, "`displays.orderDisplay`: the screen that shows guests their orders.");
  FIELD(ScreenLook, look, flatten);
  FIELD(std::optional<std::string>, idle_text, lenient, omit_absent, "Absent is the venue's name.");
  // The reverse of `enabled`: absent counts as on, so only a stored false hides the logo.
  FIELD(std::optional<bool>, show_logo, lenient, omit_absent, "Anything but false is on.");
  FIELD(std::optional<std::string>, logo_url, lenient, omit_absent, "A picture of the gallery.");
  FIELD(std::optional<std::string>, thanks_text, lenient, omit_absent);
  FIELD(std::optional<bool>, show_modifiers, lenient, omit_absent, "Anything but false is on.");
  // An absent list and an empty one mean the same: no kind of order is left out.
  FIELD(std::optional<std::vector<std::string>>, order_types, lenient, omit_absent,
        "The kinds of order it shows; all of them when it names none.");
};

struct PickupBoardDoc {
  RECORD(PickupBoardDoc, "`displays.pickupBoard`: the screen that calls orders for pick-up.");
  FIELD(ScreenLook, look, flatten);
  FIELD(std::optional<double>, ready_expiry_minutes, lenient, omit_absent, "Above 0; 30 unless it says.");
};

struct CameraWallDoc {
  RECORD(CameraWallDoc, "`displays.cameraWall`: a monitor that shows the venue's cameras.");
  FIELD(ScreenLook, look, flatten);
  FIELD(std::optional<bool>, show_names, lenient, omit_absent, "Anything but false is on.");
  FIELD(std::optional<bool>, overlay, lenient, omit_absent, "Anything but false is on.");
  FIELD(std::optional<bool>, rotate, lenient, omit_absent, "On for true alone.");
  // Held as a double, so a fraction such as 2.5 can arrive; it is not a whole number and leaves 4.
  FIELD(std::optional<double>, page_size, lenient, omit_absent, "A whole number above 0; 4 unless it says.");
  // Rounding turns 12.6 into 13 seconds.
  FIELD(std::optional<double>, rotate_seconds, lenient, omit_absent,
        "At least 5, rounded; 20 unless it says.");
};

}  // namespace tessaron
