#pragma once

#include <string_view>

namespace tessaron {

/// The version of this build, such as "1.0.0".
std::string_view app_version();

/// Makes the process say that it runs `version` from now on, for the tests of the headless host that need
/// devices of different builds. Call it before any other thread starts.
void pose_as_app_version(std::string version);

/// Compares the dotted pieces as numbers. A piece that is missing or is no number counts as 0.
bool is_older_version(std::string_view version, std::string_view than);

}  // namespace tessaron
