#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

/// Small texts under AES-256-GCM: a random nonce, the cipher text, then the tag.
namespace tessaron::platform {

inline constexpr std::size_t seal_key_bytes = 32;

Result<std::string> seal(std::string_view key, std::string_view plain);

/// None when the key is another or the box was changed.
std::optional<std::string> unseal(std::string_view key, std::string_view box);

}  // namespace tessaron::platform
