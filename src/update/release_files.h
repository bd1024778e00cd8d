#pragma once

#include "update/signature.h"

/// The signed list of a release's files. Every release folder holds `files.sha256`, a line
/// "<SHA-256 in hex>  <path>" for each of its other files, and `files.sha256.minisig`, its signature, whose
/// trusted comment names the release. Whoever runs a release checks the folder against it first.
namespace tessaron::update {

inline constexpr std::string_view file_list_name = "files.sha256";
inline constexpr std::string_view file_list_signature_name = "files.sha256.minisig";

/// That the list is signed by `key` for `release`, and that the folder holds exactly the files it lists, each
/// with its digest. A link, or a file that the list does not name, fails the folder.
Result<> verify_release_folder(const fs::path& folder, const PublicKey& key, const SignedRelease& release);

}  // namespace tessaron::update
