#pragma once

#include <string>
#include <string_view>

#include "base/types.h"

/// Hashes and randomness. Strings hold raw bytes unless a name says "hex".
namespace tessaron {

std::string sha256(std::string_view data);
std::string sha256_hex(std::string_view data);
std::string hmac_sha256(std::string_view key, std::string_view data);

/// From the system's secure generator.
std::string random_bytes(std::size_t count);

/// Uniform in [0, bound), from the system's secure generator.
u32 random_below(u32 bound);

/// Compares in a time that does not tell where two secrets differ.
bool secrets_equal(std::string_view a, std::string_view b);

}  // namespace tessaron
