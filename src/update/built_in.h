#pragma once

#include <string_view>

/// What this build of the program trusts and asks, fixed when it was built.
namespace tessaron::update {

/// The name that a release's signed comment gives the product, and this build's platform.
inline constexpr std::string_view product_name = "tessaron-pos";
inline constexpr std::string_view platform_name = "linux";

/// The update signing key: its minisign key file, in base64.
std::string_view built_in_public_key();

/// The update manifest that a check asks when the venue names none.
std::string_view first_updater_endpoint();

}  // namespace tessaron::update
