#include "platform/sealed_box.h"

#include <openssl/evp.h>

#include "base/crypto.h"

namespace tessaron::platform {
namespace {

constexpr std::size_t nonce_bytes = 12;
constexpr std::size_t tag_bytes = 16;

enum Direction { Decrypt = 0, Encrypt = 1 };

const u8* bytes(std::string_view text) {
  return reinterpret_cast<const u8*>(text.data());
}

/// Encrypting fills `tag` in; decrypting checks it.
std::optional<std::string> run_cipher(Direction direction, std::string_view key, std::string_view nonce,
                                      std::string_view input, std::string& tag) {
  const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> owned(EVP_CIPHER_CTX_new(),
                                                                              EVP_CIPHER_CTX_free);
  auto* cipher = owned.get();
  std::string output(input.size(), '\0');
  auto* out = reinterpret_cast<u8*>(output.data());
  int written = 0;

  const bool done =
      cipher && key.size() == seal_key_bytes &&
      EVP_CipherInit_ex(cipher, EVP_aes_256_gcm(), nullptr, bytes(key), bytes(nonce), direction) &&
      EVP_CipherUpdate(cipher, out, &written, bytes(input), static_cast<int>(input.size())) &&
      (direction == Encrypt || EVP_CIPHER_CTX_ctrl(cipher, EVP_CTRL_GCM_SET_TAG, tag_bytes, tag.data())) &&
      EVP_CipherFinal_ex(cipher, out + written, &written) &&
      (direction == Decrypt || EVP_CIPHER_CTX_ctrl(cipher, EVP_CTRL_GCM_GET_TAG, tag_bytes, tag.data()));
  return done ? std::optional(std::move(output)) : std::nullopt;
}

}  // namespace

Result<std::string> seal(std::string_view key, std::string_view plain) {
  const auto nonce = random_bytes(nonce_bytes);
  std::string tag(tag_bytes, '\0');
  const auto encrypted = run_cipher(Encrypt, key, nonce, plain, tag);
  if (!encrypted) return internal_error("AES-256-GCM is not available");
  return nonce + *encrypted + tag;
}

std::optional<std::string> unseal(std::string_view key, std::string_view box) {
  if (box.size() < nonce_bytes + tag_bytes) return std::nullopt;
  std::string tag(box.substr(box.size() - tag_bytes));
  box.remove_suffix(tag_bytes);
  return run_cipher(Decrypt, key, box.substr(0, nonce_bytes), box.substr(nonce_bytes), tag);
}

}  // namespace tessaron::platform
