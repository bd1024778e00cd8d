/*
 * Tests unpacking a package and checking the unpacked folder against its signed list. Hostile
 * archives are written entry by entry with Python's tarfile, while the folder check starts from a
 * package made by the release script and spoils one thing at a time. Both compare whole error
 * messages, so a refusal for another reason fails the test.
 */
#include "update/release_package.h"

#include <gtest/gtest.h>

#include "base/files.h"
#include "support/update/signing.h"
#include "update/release_files.h"

namespace tessaron::update {
namespace {

using test::error_of;
using test::must;

/// An archive of one entry as `tar` would never make it, compressed as a package is.
fs::path crafted(const test::TempDir& dir, const std::string& entry) {
  // `entry` is a line of Python that runs inside the `with` block and adds to `archive`, so a case
  // can choose names, types and link targets freely.
  const auto archive = dir / "crafted.tar";
  const std::string script = fmt::format(
      "import io, sys, tarfile\n"
      "with tarfile.open(sys.argv[1], 'w', format=tarfile.USTAR_FORMAT) as archive:\n"
      "    {}\n",
      entry);
  EXPECT_EQ(test::run({"/usr/bin/python3", "-c", script, archive}), 0);
  // `--rm` deletes the plain tar, leaving just the compressed file whose path is returned.
  EXPECT_EQ(test::run({"zstd", "-q", "-f", "--rm", archive, "-o", archive.string() + ".zst"}), 0);
  return archive.string() + ".zst";
}

TEST(ReleasePackage, AnEntryThatWouldLeaveTheFolderOrIsNoPlainFileFailsThePackage) {
  // Adds a two-byte file under the name put in for `{}`. The pattern is no compile-time constant,
  // hence `fmt::runtime` at its uses.
  const std::string add_file =
      "info = tarfile.TarInfo('{}'); info.size = 2; archive.addfile(info, io.BytesIO(b'hi'))";
  // The path `bin/../../outside` goes one folder down, back up, and then one above the start, so
  // looking at the first part alone would not catch it. The two links are refused for their type,
  // and `missing/file` because no entry made its folder first.
  const std::vector<std::pair<std::string, std::string>> cases{
      {fmt::format(fmt::runtime(add_file), "../outside"), "the package names ../outside outside itself"},
      {fmt::format(fmt::runtime(add_file), "/etc/outside"), "the package names /etc/outside outside itself"},
      {fmt::format(fmt::runtime(add_file), "bin/../../outside"),
       "the package names bin/../../outside outside itself"},
      {"info = tarfile.TarInfo('bin'); info.type = tarfile.SYMTYPE; info.linkname = '/etc'; archive.addfile(info)",
       "the package holds bin, which is no plain file or folder"},
      {"info = tarfile.TarInfo('hard'); info.type = tarfile.LNKTYPE; info.linkname = 'x'; archive.addfile(info)",
       "the package holds hard, which is no plain file or folder"},
      {fmt::format(fmt::runtime(add_file), "missing/file"),
       "the package names missing/file before its folder"},
  };
  for (const auto& [entry, message] : cases) {
    SCOPED_TRACE(entry);
    test::TempDir dir;
    EXPECT_EQ(error_of(unpack_package(crafted(dir, entry), dir / "release")), message);
    EXPECT_FALSE(fs::exists(dir.path().parent_path() / "outside"));
  }
  test::TempDir dir;
  const auto truncated = dir / "truncated.zst";
  // Twenty bytes keep the beginning of the compressed data but not its end, so unpacking starts
  // and then runs out of input.
  ASSERT_TRUE(write_file_atomically(
      truncated, read_file(crafted(dir, fmt::format(fmt::runtime(add_file), "a"))).value().substr(0, 20)));
  EXPECT_EQ(error_of(unpack_package(truncated, dir / "release")), "the package ends too early");
}

TEST(ReleasePackage, AReleaseFolderMustHoldExactlyTheFilesOfItsSignedList) {
  test::TempDir dir;
  test::write_tree(dir / "tree", "2.0.0");
  const auto package = test::make_package(dir / "tree", "2.0.0", test::test_key(), dir / "package.tar.zst");
  const auto key = must(parse_public_key(test::test_key().public_base64()));
  // Product, version and platform together must equal what the list's signature names.
  const SignedRelease release{"tessaron-pos", "2.0.0", "linux"};
  ASSERT_TRUE(unpack_package(package, dir / "release"));
  EXPECT_TRUE(verify_release_folder(dir / "release", key, release));

  // The folder is still untouched here, so the version asked for is the one thing that differs.
  EXPECT_EQ(error_of(verify_release_folder(dir / "release", key, {"tessaron-pos", "2.0.1", "linux"})),
            "the list of files is signed for product:tessaron-pos version:2.0.0 platform:linux, not for "
            "product:tessaron-pos version:2.0.1 platform:linux");
  ASSERT_TRUE(write_file_atomically(dir / "release/bin/extra", "x"));
  EXPECT_EQ(error_of(verify_release_folder(dir / "release", key, release)),
            "the release holds bin/extra, which its list does not name");
  // The extra file must go before the next step, or the folder would have two faults and the
  // message could name either.
  fs::remove(dir / "release/bin/extra");
  // The file keeps its name and place but no longer holds "release 2.0.0", so its content has to
  // be compared.
  ASSERT_TRUE(write_file_atomically(dir / "release/share/tessaron/notes.txt", "changed"));
  EXPECT_EQ(error_of(verify_release_folder(dir / "release", key, release)),
            "share/tessaron/notes.txt has been changed");
  fs::remove(dir / "release/share/tessaron/notes.txt");
  EXPECT_EQ(error_of(verify_release_folder(dir / "release", key, release)),
            "share/tessaron/notes.txt is missing from the release");
}

}  // namespace
}  // namespace tessaron::update
