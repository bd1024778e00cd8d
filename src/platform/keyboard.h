#pragma once

#include <string_view>

namespace tessaron::platform {

/// Whether a real keyboard is attached. True when the question cannot be asked, so that a failure never
/// forces the on-screen keyboard on a device.
bool has_physical_keyboard();

/// The same answer for a device list in the form of `/proc/bus/input/devices`. Buttons that merely call
/// themselves keyboards, and the keyboards of remote sessions and virtual devices, do not count.
bool lists_physical_keyboard(std::string_view input_devices);

/// Shows or hides Onboard, the on-screen keyboard. Waits for nothing; the outcome is only logged.
void toggle_touch_keyboard();

}  // namespace tessaron::platform
