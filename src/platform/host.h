#pragma once

#include <optional>
#include <string>

namespace tessaron::platform {

/// The operating system, in the word that a device reports about itself.
inline constexpr const char* host_platform_name = "linux";

/// This computer's name, trimmed; none when it has none.
std::optional<std::string> computer_name();

}  // namespace tessaron::platform
