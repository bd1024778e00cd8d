/*
 * Checks a release folder against its signed list, in an order that matters: the signature, the
 * release it was made for, the digest of each listed file, and last a walk through the folder for
 * what is not listed. The first two steps come before any line of the list is parsed. The set of
 * listed paths joins the two passes: the first fills it, the second looks up in it.
 */
#include "update/release_files.h"

#include <set>

#include "base/crypto.h"
#include "base/encoding.h"
#include "base/text.h"

namespace tessaron::update {
namespace {

constexpr std::size_t most_list_bytes = 8 << 20;

Result<std::string> sha256_of_file(const fs::path& file) {
  Digest digest(Hash::Sha256);
  TRY(read_in_blocks(file, [&](std::string_view block) { digest.update(block); }));
  return hex(digest.finish());
}

Result<SignedRelease> signed_list(const fs::path& folder, const PublicKey& key) {
  const auto signature_text = TRY(read_file(folder / file_list_signature_name));
  const auto signature = TRY(parse_signature(signature_text));
  TRY(verify_file(key, signature, folder / file_list_name));
  return signed_release(signature.trusted_comment);
}

}  // namespace

Result<> verify_release_folder(const fs::path& folder, const PublicKey& key, const SignedRelease& release) {
  std::error_code error;
  // Looked at before the list is read into memory. The limit is 8 MiB, and a missing list fails
  // here too.
  if (fs::file_size(folder / file_list_name, error) > most_list_bytes || error)
    return failed("the release has no list of its files");
  const auto signed_for = TRY(signed_list(folder, key));
  // The signature alone shows that the key signed some release. Without this comparison, the list
  // of another version or platform would pass.
  if (signed_for.product != release.product || signed_for.version != release.version ||
      signed_for.platform != release.platform)
    return failed("the list of files is signed for {}, not for {}", release_comment(signed_for),
                  release_comment(release));

  const auto list = TRY(read_file(folder / file_list_name));
  std::set<std::string> listed;
  for (const auto line : split(list, '\n')) {
    if (line.empty()) continue;
    // sha256sum writes the digest, a space, and a space or "*" before the path.
    if (line.size() < 67 || line[64] != ' ' || (line[65] != ' ' && line[65] != '*'))
      return failed("the list of files has a malformed line");
    const std::string path(line.substr(66));
    // Only a path in its normal form passes, so "./a" and "a/../b" are refused. In that form a
    // leading ".." is the only one left to look for.
    if (path.empty() || path.starts_with('/') || fs::path(path).lexically_normal().string() != path ||
        path.starts_with(".."))
      return failed("the list of files names {} outside the release", path);
    if (!listed.insert(path).second) return failed("the list of files names {} twice", path);
    const auto file = folder / path;
    // The link itself is looked at, not its target, so a link fails even where the target's
    // content would match.
    if (!fs::is_regular_file(fs::symlink_status(file, error)))
      return failed("{} is missing from the release", path);
    if (TRY(sha256_of_file(file)) != ascii_lower(line.substr(0, 64)))
      return failed("{} has been changed", path);
  }

  for (auto entry = fs::recursive_directory_iterator(folder, error); !error && entry != fs::end(entry);
       entry.increment(error)) {
    const auto status = entry->symlink_status(error);
    if (fs::is_directory(status)) continue;
    const auto path = entry->path().lexically_relative(folder).string();
    if (path == file_list_name || path == file_list_signature_name) continue;
    if (!fs::is_regular_file(status)) return failed("the release holds {}, which is no plain file", path);
    if (!listed.contains(path)) return failed("the release holds {}, which its list does not name", path);
  }
  // An error ends the loop just as the last entry does. Without this, a folder read only in part
  // would pass.
  if (error) return system_failure(error.value());
  return {};
}

}  // namespace tessaron::update
