#pragma once

#include "support/support.h"

/// Packages and signatures made the way a release is made: by `minisign` and tools/update-package.sh.
namespace tessaron::test {

/// Runs a program and answers its exit status; what it prints goes to the test's log.
int run(const std::vector<std::string>& words);

struct SigningKey {
  fs::path secret;
  fs::path public_file;
  /// The key file in base64, as the program is built with it.
  std::string public_base64() const;
};

/// The repository's test key, which tests give the program they start; no build trusts it.
SigningKey test_key();
/// A throwaway key of another signer, made in `folder`.
SigningKey another_key(const fs::path& folder);

/// Signs `file` into `file.minisig` with a trusted comment.
void sign(const SigningKey& key, const fs::path& file, const std::string& trusted_comment);
/// Whether `minisign -V` takes the file and its signature.
bool minisign_accepts(const SigningKey& key, const fs::path& file, const fs::path& signature);

/// A small tree of files as a release holds them, with an executable among them.
void write_tree(const fs::path& folder, std::string_view marker);

/// Makes a signed update package of `tree` with tools/update-package.sh.
fs::path make_package(const fs::path& tree, std::string_view version, const SigningKey& key,
                      const fs::path& out);

}  // namespace tessaron::test
