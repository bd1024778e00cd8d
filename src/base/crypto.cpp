/*
 * Computes hashes and HMACs, draws random bytes and compares secrets, all through OpenSSL, with
 * raw bytes held in strings. Results are written into strings that are given their full size
 * beforehand. A `Digest` is started by its constructor, fed by any number of `update` calls and
 * ended by one `finish`.
 */
#include "base/crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/md5.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>

#include "base/encoding.h"

namespace tessaron {
namespace {

const unsigned char* bytes_of(std::string_view data) {
  // An empty view may hold a null pointer; this gives OpenSSL a real address to go with the length
  // of zero.
  return reinterpret_cast<const unsigned char*>(data.empty() ? "" : data.data());
}

unsigned char* writable(std::string& buffer) {
  return reinterpret_cast<unsigned char*>(buffer.data());
}

}  // namespace

std::string sha256(std::string_view data) {
  std::string digest(SHA256_DIGEST_LENGTH, '\0');
  SHA256(bytes_of(data), data.size(), writable(digest));
  return digest;
}

std::string sha256_hex(std::string_view data) {
  return hex(sha256(data));
}

std::string md5_hex(std::string_view data) {
  std::string digest(MD5_DIGEST_LENGTH, '\0');
  unsigned length = 0;
  // This can fail at run time, for instance where OpenSSL is set up to offer only FIPS algorithms.
  if (!EVP_Digest(bytes_of(data), data.size(), writable(digest), &length, EVP_md5(), nullptr))
    throw std::runtime_error("MD5 is not available");
  return hex(digest);
}

struct Digest::State {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context{EVP_MD_CTX_new(), EVP_MD_CTX_free};
};

Digest::Digest(Hash hash) : state_(std::make_unique<State>()) {
  const auto* kind = hash == Hash::Sha256 ? EVP_sha256() : EVP_blake2b512();
  if (!state_->context || !EVP_DigestInit_ex(state_->context.get(), kind, nullptr)) {
    throw std::runtime_error(hash == Hash::Sha256 ? "SHA-256 is not available"
                                                  : "BLAKE2b-512 is not available");
  }
}

// Defined here, where `State` is complete, because `unique_ptr` must see the whole type to delete
// it.
Digest::~Digest() = default;

void Digest::update(std::string_view data) {
  EVP_DigestUpdate(state_->context.get(), bytes_of(data), data.size());
}

std::string Digest::finish() {
  // Room for the longest digest, cut afterwards to the real length: 32 bytes for SHA-256, 64 for
  // BLAKE2b-512.
  std::string digest(EVP_MAX_MD_SIZE, '\0');
  unsigned length = 0;
  EVP_DigestFinal_ex(state_->context.get(), writable(digest), &length);
  digest.resize(length);
  return digest;
}

std::string hmac_sha256(std::string_view key, std::string_view data) {
  std::string digest(SHA256_DIGEST_LENGTH, '\0');
  HMAC(EVP_sha256(), bytes_of(key), static_cast<int>(key.size()), bytes_of(data), data.size(),
       writable(digest), nullptr);
  return digest;
}

std::string random_bytes(std::size_t count) {
  std::string bytes(count, '\0');
  // Anything but 1 is a failure. Throwing keeps the zero-filled buffer from being taken for
  // randomness.
  if (RAND_bytes(writable(bytes), static_cast<int>(count)) != 1)
    throw std::runtime_error("no secure randomness");
  return bytes;
}

u32 random_below(u32 bound) {
  // The largest multiple of `bound` that fits, which must not be zero. For 10 it is 4294967290:
  // the six values from there up are drawn again, or the remainders 0 to 5 would come up slightly
  // more often than 6 to 9.
  const u32 unbiased_end = std::numeric_limits<u32>::max() / bound * bound;
  u32 value = 0;
  do {
    std::memcpy(&value, random_bytes(sizeof value).data(), sizeof value);
  } while (value >= unbiased_end);
  return value % bound;
}

bool secrets_equal(std::string_view a, std::string_view b) {
  // The sizes must match first, since `CRYPTO_memcmp` reads `a.size()` bytes from both.
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace tessaron
