#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

namespace tessaron {

/// Authenticated encryption under a key of 32 bytes. A nonce must never be used twice with one key.
struct Cipher {
  enum class Algorithm { Aes256Gcm, ChaCha20Poly1305 };

  static constexpr std::size_t key_bytes = 32;
  static constexpr std::size_t nonce_bytes = 12;
  static constexpr std::size_t tag_bytes = 16;

  /// The cipher text followed by its tag.
  Result<std::string> encrypt(std::string_view nonce, std::string_view plain) const;

  /// None when the key or the nonce is another, or the text was changed.
  std::optional<std::string> decrypt(std::string_view nonce, std::string_view sealed) const;

  Algorithm algorithm;
  std::string key;
};

}  // namespace tessaron
