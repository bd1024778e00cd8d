/*
 * Puts a fresh random nonce in front of each cipher text, which `unseal` cuts off again to decrypt
 * the rest.
 */
#include "platform/sealed_box.h"

#include "base/cipher.h"
#include "base/crypto.h"

namespace tessaron::platform {
namespace {

Cipher cipher_of(std::string_view key) {
  return {Cipher::Algorithm::Aes256Gcm, std::string(key)};
}

}  // namespace

Result<std::string> seal(std::string_view key, std::string_view plain) {
  const auto nonce = random_bytes(Cipher::nonce_bytes);
  return nonce + TRY(cipher_of(key).encrypt(nonce, plain));
}

std::optional<std::string> unseal(std::string_view key, std::string_view box) {
  // Too short to hold a nonce; the second `substr` below would throw on it.
  if (box.size() < Cipher::nonce_bytes) return std::nullopt;
  return cipher_of(key).decrypt(box.substr(0, Cipher::nonce_bytes), box.substr(Cipher::nonce_bytes));
}

}  // namespace tessaron::platform
