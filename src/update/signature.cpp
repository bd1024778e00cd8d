/*
 * Reads minisign key and signature files and checks them with OpenSSL's Ed25519. Parsing settles
 * the shape and the lengths, so that the later steps can cut the decoded bytes at fixed places.
 * Verification goes from the trusted comment to the file's digest, and `verify_file` adds the
 * hashing in front. The fields of a trusted comment say something about a release only after
 * `verify_comment` has held; `signed_release` itself checks no signature.
 */
#include "update/signature.h"

#include <openssl/evp.h>

#include "base/crypto.h"
#include "base/encoding.h"
#include "base/scope_exit.h"
#include "base/text.h"
#include "update/built_in.h"

namespace tessaron::update {
namespace {

constexpr std::string_view untrusted_prefix = "untrusted comment: ";
constexpr std::string_view trusted_prefix = "trusted comment: ";
constexpr std::size_t most_signature_bytes = 4096;
constexpr std::size_t key_bytes = 32;
constexpr std::size_t signature_bytes = 64;

/// The lines of a small text file, without their line ends; a last empty line is no line.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  for (auto line : split(text, '\n')) {
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// Needs at least 8 bytes; both callers check the decoded length before they come here.
KeyId key_id_of(std::string_view bytes) {
  KeyId id{};
  std::copy_n(bytes.begin(), id.size(), id.begin());
  return id;
}

std::string key_id_text(const KeyId& id) {
  // minisign prints the id as the little-endian number it is.
  std::string text;
  // Walks from the last byte to the first: an id of bytes 01 02 03 04 05 06 07 08 prints as
  // 0807060504030201.
  for (auto byte = id.rbegin(); byte != id.rend(); ++byte) text += fmt::format("{:02X}", *byte);
  return text;
}

Result<> ed25519_holds(std::string_view key, std::string_view signature, std::string_view message) {
  const auto* raw_key = reinterpret_cast<const unsigned char*>(key.data());
  const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey(
      EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, raw_key, key.size()), EVP_PKEY_free);
  const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  // Ed25519 takes no separate digest in OpenSSL, so the digest type is null and the message goes
  // in with one call, not in pieces.
  if (!pkey || !context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, pkey.get()) != 1)
    return failed("the public key cannot be used");
  const int verdict = EVP_DigestVerify(
      context.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
      reinterpret_cast<const unsigned char*>(message.data()), message.size());
  // OpenSSL answers 1 for a match, 0 for a mismatch and may answer a negative number for an error,
  // so testing for non-zero would accept errors.
  if (verdict != 1) return failed("the signature does not match");
  return {};
}

}  // namespace

Result<PublicKey> parse_public_key_file(std::string_view text) {
  const auto lines = lines_of(text);
  if (lines.size() != 2 || !lines[0].starts_with(untrusted_prefix))
    return failed("the public key is not a key file of two lines");
  const auto decoded = from_base64(trim(lines[1]));
  // The layout is a two-letter tag, the 8-byte id and the 32-byte key, 42 bytes in all, which is
  // why the key starts at offset 10.
  if (!decoded || decoded->size() != 2 + 8 + key_bytes || !decoded->starts_with("Ed"))
    return failed("the public key is not an Ed25519 key");
  return PublicKey{.id = key_id_of(std::string_view(*decoded).substr(2)), .key = decoded->substr(10)};
}

Result<PublicKey> parse_public_key(std::string_view base64_of_file) {
  const auto file = from_base64(trim(base64_of_file));
  if (!file) return failed("the public key is not base64");
  return parse_public_key_file(*file);
}

Result<Signature> parse_signature(std::string_view text) {
  // The bound is applied before the text is split or decoded, so the work on oversized input stays
  // small.
  if (text.size() > most_signature_bytes) return failed("the signature is too long");
  const auto lines = lines_of(text);
  if (lines.size() != 4 || !lines[0].starts_with(untrusted_prefix) || !lines[2].starts_with(trusted_prefix))
    return failed("the signature is not a signature file of four lines");
  const auto signature = from_base64(trim(lines[1]));
  // Tag, id and signature make 74 bytes. The id and the signature are cut from them at offsets 2
  // and 10.
  if (!signature || signature->size() != 2 + 8 + signature_bytes) return failed("the signature is malformed");
  // The two tags differ only in case: "Ed" marks a signature over the file itself, "ED" one over
  // its BLAKE2b-512 digest.
  if (signature->starts_with("Ed")) return failed("the signature is not over a digest of the file");
  if (!signature->starts_with("ED")) return failed("the signature's algorithm is unknown");
  const auto comment_signature = from_base64(trim(lines[3]));
  if (!comment_signature || comment_signature->size() != signature_bytes)
    return failed("the trusted comment's signature is malformed");
  // The comment is kept byte for byte after its prefix, spaces included, because its signature
  // covers exactly these bytes; trimming it would make valid signatures fail.
  return Signature{.key_id = key_id_of(std::string_view(*signature).substr(2)),
                   .signature = signature->substr(10),
                   .trusted_comment = std::string(lines[2].substr(trusted_prefix.size())),
                   .comment_signature = *comment_signature};
}

Result<> verify_comment(const PublicKey& key, const Signature& signature) {
  // An empty key, as a build that trusts none has, verifies nothing, whatever a signature's id says.
  if (key.key.size() != key_bytes) return failed("{}", no_trusted_key);
  // The id only serves to name the wrong key in the message. The proof is the signature check that
  // follows.
  if (signature.key_id != key.id)
    return failed("the signature is by key {}, not by the trusted key {}", key_id_text(signature.key_id),
                  key_id_text(key.id));
  // The signed message is the 64 signature bytes followed directly by the comment, so a comment
  // cannot be moved to the signature of another file.
  if (!ed25519_holds(key.key, signature.comment_signature, signature.signature + signature.trusted_comment))
    return failed("the trusted comment's signature does not match");
  return {};
}

// `digest` is the BLAKE2b-512 digest as `verify_file` takes it. The comment is checked first, so a
// wrong key is reported as such and not as a damaged file.
Result<> verify_digest(const PublicKey& key, const Signature& signature, std::string_view digest) {
  TRY(verify_comment(key, signature));
  if (!ed25519_holds(key.key, signature.signature, digest))
    return failed("the signature does not match the file");
  return {};
}

Result<> verify_file(const PublicKey& key, const Signature& signature, const fs::path& file) {
  Digest digest(Hash::Blake2b512);
  TRY(read_in_blocks(file, [&](std::string_view block) { digest.update(block); }));
  return verify_digest(key, signature, digest.finish());
}

// Each field name is paired with a pointer to its member, so one loop fills all three.
// "version:1.2.0 timestamp:5 platform:linux" sets two fields, skips the timestamp and is then
// refused for want of a product.
Result<SignedRelease> signed_release(std::string_view trusted_comment) {
  SignedRelease release;
  const std::array<std::pair<std::string_view, std::string*>, 3> fields{
      {{"product:", &release.product}, {"version:", &release.version}, {"platform:", &release.platform}}};
  // `split` takes a single separator, so tabs become spaces first. Runs of spaces give empty
  // words, which match no field.
  const auto words = replace_all(trusted_comment, "\t", " ");
  for (const auto word : split(words, ' ')) {
    for (const auto& [name, value] : fields) {
      if (!word.starts_with(name)) continue;
      if (!value->empty())
        return failed("the trusted comment names {} twice", name.substr(0, name.size() - 1));
      *value = std::string(word.substr(name.size()));
    }
  }
  for (const auto& [name, value] : fields) {
    // A field written without a value, such as "version:", is still empty here and counts as
    // missing. The last character is cut so that the message says "version" without its colon.
    if (value->empty()) return failed("the trusted comment names no {}", name.substr(0, name.size() - 1));
  }
  return release;
}

// Its result reads back through `signed_release` as long as no value is empty or holds white
// space, which would end the value early.
std::string release_comment(const SignedRelease& release) {
  return fmt::format("product:{} version:{} platform:{}", release.product, release.version, release.platform);
}

}  // namespace tessaron::update
