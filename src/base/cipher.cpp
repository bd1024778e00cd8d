/*
 * Encrypts and decrypts text with one of two authenticated ciphers from OpenSSL. Both directions
 * share one routine and differ in when the tag changes hands: it is handed over before the final
 * step when decrypting, and fetched after it when encrypting. Sealed text carries its tag in the
 * last 16 bytes, where `decrypt` splits it off again.
 */
#include "base/cipher.h"

#include <openssl/evp.h>

namespace tessaron {
namespace {

// The values are those that `EVP_CipherInit_ex` expects for its direction argument.
enum Direction { Decrypt = 0, Encrypt = 1 };

const u8* bytes(std::string_view text) {
  return reinterpret_cast<const u8*>(text.data());
}

/// Encrypting fills `tag` in; decrypting checks it.
std::optional<std::string> run(const Cipher& cipher, Direction direction, std::string_view nonce,
                               std::string_view input, std::string& tag) {
  const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> owned(EVP_CIPHER_CTX_new(),
                                                                              EVP_CIPHER_CTX_free);
  auto* context = owned.get();
  const auto* algorithm =
      cipher.algorithm == Cipher::Algorithm::Aes256Gcm ? EVP_aes_256_gcm() : EVP_chacha20_poly1305();
  const auto exchange_tag = [&](int way) {
    return EVP_CIPHER_CTX_ctrl(context, way, Cipher::tag_bytes, tag.data()) > 0;
  };
  // Both ciphers work as streams, so the output is exactly as long as the input and needs no room
  // for padding.
  std::string output(input.size(), '\0');
  auto* out = reinterpret_cast<u8*>(output.data());
  int written = 0;

  // The chain stops at the first step that fails. The lengths come first because OpenSSL reads a
  // fixed number of bytes from the bare key and nonce pointers. When decrypting, the final step
  // checks the tag, so `output` is handed out only once that has passed.
  const bool done =
      context && cipher.key.size() == Cipher::key_bytes && nonce.size() == Cipher::nonce_bytes &&
      EVP_CipherInit_ex(context, algorithm, nullptr, bytes(cipher.key), bytes(nonce), direction) &&
      EVP_CipherUpdate(context, out, &written, bytes(input), static_cast<int>(input.size())) &&
      (direction == Encrypt || exchange_tag(EVP_CTRL_AEAD_SET_TAG)) &&
      EVP_CipherFinal_ex(context, out + written, &written) &&
      (direction == Decrypt || exchange_tag(EVP_CTRL_AEAD_GET_TAG));
  return done ? std::optional(std::move(output)) : std::nullopt;
}

}  // namespace

Result<std::string> Cipher::encrypt(std::string_view nonce, std::string_view plain) const {
  std::string tag(tag_bytes, '\0');
  auto encrypted = run(*this, Encrypt, nonce, plain, tag);
  if (!encrypted) return internal_error("the cipher is not available");
  return *std::move(encrypted) + tag;
}

std::optional<std::string> Cipher::decrypt(std::string_view nonce, std::string_view sealed) const {
  // Without this, the subtraction below would wrap around. Exactly 16 bytes is valid: an empty
  // text and its tag.
  if (sealed.size() < tag_bytes) return std::nullopt;
  std::string tag(sealed.substr(sealed.size() - tag_bytes));
  sealed.remove_suffix(tag_bytes);
  return run(*this, Decrypt, nonce, sealed, tag);
}

}  // namespace tessaron
