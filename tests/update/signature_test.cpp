/*
 * Checks the program's own signature code against the `minisign` tool, then the reading of trusted
 * comments and public keys. For the comparison each case signs a fresh file, spoils the file or
 * its signature, and asks both verifiers, which must give the same expected answer.
 */
#include "update/signature.h"

#include <gtest/gtest.h>

#include "base/files.h"
#include "base/text.h"
#include "support/update/signing.h"
#include "update/built_in.h"

namespace tessaron::update {
namespace {

using test::error_of;
using test::must;

// Replaces the line at `index`, counted from 0, and ends every line with a newline. An index past
// the last line changes nothing.
std::string with_line(const std::string& text, std::size_t index, const std::string& line) {
  auto lines = split(text, '\n');
  std::string out;
  for (std::size_t at = 0; at < lines.size(); ++at) {
    // Text that ends in a newline leaves an empty last piece. For "a\nb\n" the pieces are "a", "b"
    // and "", and writing the last one would add a blank line.
    if (lines[at].empty() && at + 1 == lines.size()) break;
    out += (at == index ? line : std::string(lines[at])) + "\n";
  }
  return out;
}

TEST(Signature, AgreesWithMinisignOnEveryFault) {
  test::TempDir dir;
  const auto ours = test::test_key();
  const auto theirs = test::another_key(dir.path());
  const auto key = must(parse_public_key(ours.public_base64()));
  const std::string comment = "product:tessaron-pos version:2.0.0 platform:linux";

  struct Case {
    std::string name;
    std::function<void(const fs::path& file, const fs::path& signature)> spoil;
    bool accepted;
  };
  const std::vector<Case> cases{
      {"as signed", [](auto&, auto&) {}, true},
      {"a changed byte",
       [](const fs::path& file, auto&) {
         auto bytes = read_file(file).value();
         // Flips the lowest bit of the middle byte, here an 'x' that becomes 'y', so the length
         // stays the same and only the content can give the change away.
         bytes[bytes.size() / 2] ^= 1;
         ASSERT_TRUE(write_file_atomically(file, bytes));
       },
       false},
      {"another key", [&](const fs::path& file, auto&) { test::sign(theirs, file, comment); }, false},
      {"an edited trusted comment",
       [](auto&, const fs::path& signature) {
         const auto text = read_file(signature).value();
         ASSERT_TRUE(write_file_atomically(
             signature,
             with_line(text, 2, "trusted comment: product:tessaron-pos version:9.0.0 platform:linux")));
       },
       false},
      {"an edited untrusted comment",
       [](auto&, const fs::path& signature) {
         const auto text = read_file(signature).value();
         // No signature covers the untrusted comment, so both verifiers must still accept.
         ASSERT_TRUE(write_file_atomically(signature, with_line(text, 0, "untrusted comment: anything")));
       },
       true},
      {"a truncated file",
       [](const fs::path& file, auto&) { fs::resize_file(file, fs::file_size(file) - 1); }, false},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    const auto file = dir / "package.tar.zst";
    const auto signature = dir / "package.tar.zst.minisig";
    // The case's name at the end gives each case a file of its own content.
    ASSERT_TRUE(write_file_atomically(file, std::string(100'000, 'x') + each.name));
    test::sign(ours, file, comment);
    each.spoil(file, signature);

    const auto parsed = parse_signature(read_file(signature).value());
    // A signature that does not parse counts as refused, just like one that does not verify.
    const bool we_accept = parsed && verify_file(key, *parsed, file).has_value();
    EXPECT_EQ(test::minisign_accepts(ours, file, signature), each.accepted);
    EXPECT_EQ(we_accept, each.accepted);
    if (parsed && each.accepted) {
      EXPECT_EQ(parsed->trusted_comment, comment);
    }
  }
}

TEST(Signature, ATrustedCommentNamesOneProductVersionAndPlatform) {
  const auto release =
      must(signed_release("timestamp:1700000000\tproduct:tessaron-pos version:1.2.3 platform:linux"));
  // The timestamp is dropped and the three fields come back in a fixed form, whether a tab or a
  // space separated them.
  EXPECT_EQ(release_comment(release), "product:tessaron-pos version:1.2.3 platform:linux");
  EXPECT_EQ(error_of(signed_release("product:a version:1 version:2 platform:linux")),
            "the trusted comment names version twice");
  EXPECT_EQ(error_of(signed_release("timestamp:1 file:package.tar.zst hashed")),
            "the trusted comment names no product");
}

TEST(Signature, ABuildThatNamesNoKeyTrustsNoneAndNoMalformedOne) {
  // The test key's secret half is in the tree: a build made the README's way trusts no key at all.
  EXPECT_EQ(built_in_public_key(), "");
  EXPECT_EQ(must(public_key_of_file(test::test_key().public_file)), test::test_key().public_base64());
  // The first 45 characters end at "cannot be"; what follows is left open.
  EXPECT_EQ(error_of(public_key_of_file("/nonexistent/key.pub")).substr(0, 45),
            "the update key /nonexistent/key.pub cannot be");
  EXPECT_FALSE(parse_public_key("not a key"));
  // The four lines are laid out properly, but four base64 characters hold at most three bytes, far
  // fewer than a signature needs.
  EXPECT_FALSE(parse_signature("untrusted comment: x\nRWQ=\ntrusted comment: y\nAAAA\n"));
}

}  // namespace
}  // namespace tessaron::update
