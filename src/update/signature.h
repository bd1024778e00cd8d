#pragma once

#include <array>
#include <string>
#include <string_view>

#include "base/files.h"
#include "base/result.h"

/// Signatures in the two-line format of `minisign`: Ed25519 over the BLAKE2b-512 digest of a file, and a
/// second Ed25519 signature that binds a trusted comment to the first. Only the pre-hashed form is taken,
/// so that a package is never held in memory to be checked.
namespace tessaron::update {

using KeyId = std::array<unsigned char, 8>;

struct PublicKey {
  KeyId id{};
  std::string key;  ///< The 32 raw bytes.
};

/// The key file, two lines: an untrusted comment, then the key in base64.
Result<PublicKey> parse_public_key_file(std::string_view text);
/// The key file itself wrapped once more in base64, as a build carries it.
Result<PublicKey> parse_public_key(std::string_view base64_of_file);

struct Signature {
  KeyId key_id{};
  std::string signature;          ///< 64 bytes, over the file's digest.
  std::string trusted_comment;    ///< The text after "trusted comment: ".
  std::string comment_signature;  ///< 64 bytes, over `signature` and then `trusted_comment`.
};

/// The four lines of a `.minisig` file.
Result<Signature> parse_signature(std::string_view text);

/// That the trusted comment is the key's: the key id matches and the comment's signature holds. This needs
/// no file, so a manifest's promise can be checked before anything is downloaded.
Result<> verify_comment(const PublicKey& key, const Signature& signature);

/// The whole check of a file by its digest: the comment, and the file's own signature.
Result<> verify_digest(const PublicKey& key, const Signature& signature, std::string_view digest);

/// Reads the file block by block and checks it.
Result<> verify_file(const PublicKey& key, const Signature& signature, const fs::path& file);

/// What a release's trusted comment names: "product:NAME version:X.Y.Z platform:linux", fields separated by
/// white space, in any order, among others that are ignored (such as minisign's own "timestamp:").
struct SignedRelease {
  std::string product;
  std::string version;
  std::string platform;
};

/// The comment of a release, refused when it lacks one of the three or names one twice.
Result<SignedRelease> signed_release(std::string_view trusted_comment);

/// The comment to sign a release with.
std::string release_comment(const SignedRelease& release);

}  // namespace tessaron::update
