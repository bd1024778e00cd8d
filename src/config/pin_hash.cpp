/*
 * Makes and checks the salted PBKDF2 texts under which PINs and the kiosk maintenance code are
 * stored. hash_pin writes such a text and parse_pin_hash takes it apart, so the two must agree on
 * its four fields. verify_pin_hash derives the digest again with the stored salt and iteration
 * count, so raising the default count leaves existing texts valid. The kiosk functions turn the
 * typed code into a SHA-256 proof and then share that path.
 */
#include "config/pin_hash.h"

#include <openssl/evp.h>

#include <climits>
#include <stdexcept>

#include "base/crypto.h"
#include "base/encoding.h"
#include "base/text.h"

namespace tessaron::config {
namespace {

constexpr std::string_view scheme = "pbkdf2";
constexpr std::size_t salt_bytes = 16;
constexpr std::size_t digest_bytes = 32;

struct SaltedHash {
  u32 iterations;
  std::string salt;
  std::string digest;
};

std::string derive_digest(std::string_view proof, std::string_view salt, u32 iterations) {
  Bytes digest(digest_bytes);
  const auto salt_data = to_bytes(salt);
  const bool derived = PKCS5_PBKDF2_HMAC(
      proof.data(), static_cast<int>(proof.size()), salt_data.data(), static_cast<int>(salt.size()),
      static_cast<int>(std::max(iterations, 1u)), EVP_sha256(), digest_bytes, digest.data());
  if (!derived) throw std::runtime_error("PBKDF2 is not available");
  return std::string(as_text(digest));
}

std::optional<SaltedHash> parse_pin_hash(std::string_view text) {
  const auto fields = split(text, '$');
  // A minus sign is refused here because a negative count would pass the INT_MAX test below and
  // become a huge one when cast to u32.
  if (fields.size() != 4 || fields[0] != scheme || fields[1].starts_with('-')) return std::nullopt;

  const auto iterations = parse_integer(fields[1]);
  const auto salt = from_hex(fields[2]).value_or("");
  const auto digest = from_hex(fields[3]).value_or("");
  // Text that is not hex has become an empty string by now, so this refuses it too. The limit is
  // INT_MAX because OpenSSL takes the count as an int.
  if (!iterations || *iterations > INT_MAX || salt.empty() || digest.empty()) return std::nullopt;
  return SaltedHash{static_cast<u32>(*iterations), salt, digest};
}

}  // namespace

std::string hash_pin(std::string_view proof, u32 iterations) {
  const auto salt = random_bytes(salt_bytes);
  return fmt::format("{}${}${}${}", scheme, iterations, hex(salt),
                     hex(derive_digest(proof, salt, iterations)));
}

bool is_salted_pin_hash(std::string_view stored) {
  return parse_pin_hash(stored).has_value();
}

bool verify_pin_hash(std::string_view stored, std::string_view proof) {
  if (const auto hash = parse_pin_hash(stored)) {
    return secrets_equal(hash->digest, derive_digest(proof, hash->salt, hash->iterations));
  }
  // A bare proof is 64 hex digits, two for each of 32 bytes, and is compared with the given proof
  // directly.
  const bool is_bare_proof = stored.size() == 2 * digest_bytes && from_hex(stored);
  return is_bare_proof && secrets_equal(stored, proof);
}

bool is_maintenance_code(std::string_view code) {
  return code.size() >= 6 && code.size() <= 8 && is_digits(code);
}

std::string hash_kiosk_code(std::string_view code) {
  return hash_pin(sha256_hex(code));
}

bool verify_kiosk_maintenance_code(std::string_view stored, std::string_view code) {
  return is_maintenance_code(code) && is_salted_pin_hash(stored) && verify_pin_hash(stored, sha256_hex(code));
}

}  // namespace tessaron::config
