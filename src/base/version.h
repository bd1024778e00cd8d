#pragma once

#include <string_view>

namespace tessaron {

/// The version of this build, such as "1.0.0".
std::string_view app_version();

}  // namespace tessaron
