#pragma once

#include <string_view>

#include "base/files.h"
#include "base/result.h"

/// What this build of the program trusts and asks, fixed when it was built.
namespace tessaron::update {

/// The name that a release's signed comment gives the product, and this build's platform.
inline constexpr std::string_view product_name = "tessaron-pos";
inline constexpr std::string_view platform_name = "linux";

/// The maker's update signing key: its minisign key file, in base64. Empty for a build that names none, which
/// trusts no update at all and so cannot update itself.
std::string_view built_in_public_key();

/// Why no update verifies on a build that trusts no key.
inline constexpr std::string_view no_trusted_key =
    "this build trusts no update key, so it cannot update itself";

/// The option by which a test gives `tessaron-pos` (the launcher and the program) an update key of its own;
/// it comes first, followed by the key file.
inline constexpr std::string_view trust_key_option = "--trust-update-key";

/// A minisign public key file given to the program for tests (`--trust-update-key`), in the form a build
/// carries its own: refused unless it reads as a key.
Result<std::string> public_key_of_file(const fs::path& file);

/// The update manifest that a check asks when the venue names none.
std::string_view first_updater_endpoint();

}  // namespace tessaron::update
