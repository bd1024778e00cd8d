#pragma once

#include <string_view>

namespace tessaron {

/// The version of this build, such as "1.0.0".
std::string_view app_version();

/// Makes the process say that it runs `version` from now on, for the headless host: its tests need devices of
/// different builds, and it restarts into an installed update as the installed program does. Any thread may
/// call it.
void pose_as_app_version(std::string version);

/// Compares the dotted pieces as numbers. A piece that is missing or is no number counts as 0.
bool is_older_version(std::string_view version, std::string_view than);

/// Whether a release is above another, as the updater offers and the launcher picks them. A pre-release
/// suffix does not count: "2.0.0-beta.1" is "2.0.0".
bool is_newer_release(std::string_view version, std::string_view than);

}  // namespace tessaron
