/*
 * Writes and reads the header of an age file sealed with a passphrase. scrypt turns the passphrase
 * and a random salt into a key that wraps a random file key; from the file key come the header's
 * MAC and, with a nonce, the payload's cipher. Sealing and opening share the same derivations, so
 * a change to one of them makes existing files unreadable. The returned header includes the raw
 * nonce, so the payload starts right after it.
 */
#include "storage/age_header.h"

#include <openssl/evp.h>

#include "base/crypto.h"
#include "base/encoding.h"
#include "base/text.h"

namespace tessaron::storage::age {
namespace {

constexpr std::size_t file_key_bytes = 16;
constexpr std::size_t salt_bytes = 16;
constexpr std::size_t payload_nonce_bytes = 16;

/// A passphrase's header has about 150.
constexpr std::size_t max_header_bytes = 4096;

/// scrypt takes 2^factor KiB: a till can spare 128 MiB for each object it seals, and 1 GiB to open one.
constexpr int work_factor = 17;
constexpr int max_work_factor = 20;

constexpr std::string_view mac_mark = "---";
// One fixed nonce is enough because each wrapping key comes from a fresh salt and encrypts a
// single file key.
const std::string zero_nonce(Cipher::nonce_bytes, '\0');

// Both strings hold raw bytes; base64 is applied when the text is written and removed when it is
// read.
struct Stanza {
  std::string salt;
  int work_factor = 0;
  std::string wrapped_key;
};

Failure malformed() {
  return failed("decrypt: the header is damaged, or the file was not sealed with a passphrase");
}

std::string unpadded_base64(std::string_view bytes) {
  return replace_all(base64(bytes), "=", "");
}

Result<std::string> from_unpadded_base64(std::string_view text, std::size_t size) {
  // Restores the padding that the decoder expects: 22 characters get two "=", 43 get one, and the
  // outer remainder keeps 44 from getting four. Text that brings its own "=" is refused below.
  auto bytes = from_base64(std::string(text) + std::string((4 - text.size() % 4) % 4, '='));
  if (!bytes || bytes->size() != size || text.contains('=')) return malformed();
  return bytes;
}

/// HKDF with SHA-256, for one block of output.
std::string derive_key(std::string_view secret, std::string_view salt, std::string_view purpose) {
  // The inner call extracts a key from the secret, the outer one expands it; the byte 1 is the
  // number of the first block. Different purposes give unrelated keys from one secret.
  return hmac_sha256(hmac_sha256(salt, secret), std::string(purpose) + '\x01');
}

std::string mac_of(std::string_view file_key, std::string_view text) {
  const std::string no_salt(Cipher::key_bytes, '\0');
  return hmac_sha256(derive_key(file_key, no_salt, "header"), text);
}

Cipher payload_cipher(std::string_view file_key, std::string_view nonce) {
  return {Cipher::Algorithm::ChaCha20Poly1305, derive_key(file_key, nonce, "payload")};
}

std::optional<Cipher> wrapping_cipher(std::string_view passphrase, const Stanza& stanza) {
  constexpr u64 block_size = 8;
  constexpr u64 parallelism = 1;
  // 2 GiB, twice the 1 GiB of the highest factor, since OpenSSL counts its working buffers too and
  // would refuse a limit of exactly 1 GiB.
  constexpr u64 memory_limit = u64{2048} << max_work_factor;
  const auto salt = fmt::format("{}/scrypt{}", version_line, stanza.salt);
  std::string key(Cipher::key_bytes, '\0');
  const bool derived =
      EVP_PBE_scrypt(passphrase.data(), passphrase.size(), reinterpret_cast<const u8*>(salt.data()),
                     salt.size(), u64{1} << stanza.work_factor, block_size, parallelism, memory_limit,
                     reinterpret_cast<u8*>(key.data()), key.size());
  if (!derived) return std::nullopt;
  return Cipher{Cipher::Algorithm::ChaCha20Poly1305, std::move(key)};
}

/// A passphrase is always a file's only recipient, so the text before the MAC has exactly these lines.
Result<Stanza> read_stanza(std::string_view text) {
  const auto lines = split(text, '\n');
  if (lines.size() != 4 || lines[0] != version_line) return malformed();
  const auto words = split(lines[1], ' ');
  if (words.size() != 4 || words[0] != "->" || words[1] != "scrypt") return malformed();
  const auto factor = parse_integer(words[3]);
  // Leaves one spelling for each factor: "+17" and "017" are refused.
  if (!factor || !is_digits(words[3]) || words[3].starts_with('0')) return malformed();
  // The file names its own cost, so it is bounded before scrypt runs: a factor of 21 would take 2
  // GiB.
  if (*factor > max_work_factor)
    return failed("decrypt: the work factor {} is too high for this device", *factor);

  auto salt = TRY(from_unpadded_base64(words[2], salt_bytes));
  auto wrapped_key = TRY(from_unpadded_base64(lines[2], file_key_bytes + Cipher::tag_bytes));
  return Stanza{std::move(salt), static_cast<int>(*factor), std::move(wrapped_key)};
}

Result<std::string> unwrap_file_key(const Stanza& stanza, std::string_view passphrase) {
  const auto cipher = wrapping_cipher(passphrase, stanza);
  if (!cipher) return failed("decrypt: not enough memory to derive the key");
  // The cipher's tag does not match under a key from another passphrase, which is how a wrong one
  // is noticed.
  auto file_key = cipher->decrypt(zero_nonce, stanza.wrapped_key);
  if (!file_key) return failed("decrypt: the passphrase is wrong");
  return *std::move(file_key);
}

}  // namespace

Result<Header> make_header(std::string_view passphrase) {
  const Stanza stanza{.salt = random_bytes(salt_bytes), .work_factor = work_factor};
  const auto cipher = wrapping_cipher(passphrase, stanza);
  if (!cipher) return failed("encrypt: not enough memory to derive the key");

  const auto file_key = random_bytes(file_key_bytes);
  const auto wrapped_key = TRY(cipher->encrypt(zero_nonce, file_key));
  // Ends at the mark without the space after it, because the MAC covers exactly these bytes;
  // `open_header` cuts its text at the same place.
  const auto text = fmt::format("{}\n-> scrypt {} {}\n{}\n{}", version_line, unpadded_base64(stanza.salt),
                                work_factor, unpadded_base64(wrapped_key), mac_mark);
  const auto nonce = random_bytes(payload_nonce_bytes);
  return Header{fmt::format("{} {}\n{}", text, unpadded_base64(mac_of(file_key, text)), nonce),
                payload_cipher(file_key, nonce)};
}

// An empty optional means that the header is not complete yet and more of the file is needed; a
// failure means that more would not help.
Result<std::optional<Header>> open_header(std::string_view file, std::string_view passphrase) {
  const auto last_line = file.find(fmt::format("\n{} ", mac_mark));
  const auto text_end = last_line == file.npos ? file.npos : file.find('\n', last_line + 1);
  if (text_end == file.npos && file.size() > max_header_bytes) return malformed();
  // With the MAC's line ending at offset 148, the header takes 149 + 16 = 165 bytes, so 164 are
  // still too few.
  if (text_end == file.npos || file.size() <= text_end + payload_nonce_bytes) return std::nullopt;

  const auto text = file.substr(0, last_line + 1 + mac_mark.size());
  // Skips the space after the mark: with the last line's break at 100, the text is 104 bytes long
  // and the MAC starts at 105.
  const auto mac = file.substr(text.size() + 1, text_end - text.size() - 1);
  const auto stanza = TRY(read_stanza(text));
  const auto file_key = TRY(unwrap_file_key(stanza, passphrase));
  // The MAC's key comes from the file key, so the header can be checked only after unwrapping. The
  // encoded forms are compared, so another spelling of the same bytes does not match.
  if (!secrets_equal(mac, unpadded_base64(mac_of(file_key, text)))) return malformed();

  const auto header = file.substr(0, text_end + 1 + payload_nonce_bytes);
  return Header{std::string(header), payload_cipher(file_key, header.substr(text_end + 1))};
}

}  // namespace tessaron::storage::age
