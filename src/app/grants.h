#pragma once

#include <string_view>

/// What the front end may ask of the shell. Files are confined to Downloads by `platform::resolve_below`.
namespace tessaron::app {

/// Whether a window of this label may be opened, and may use the shell's services.
bool is_granted_window(std::string_view label);

}  // namespace tessaron::app
