/*
 * Seals and compresses bytes in memory, damages some of them, and checks what comes out again; a
 * last test checks that folder keys stay inside their folder. `sealed` and `opened` use the same
 * passphrase unless a test passes another.
 */
#include "base/crypto.h"
#include "storage/compression.h"
#include "storage/destination.h"
#include "storage/sealing.h"
#include "support/support.h"

namespace tessaron::test {
namespace {

using storage::collect_stream;
using storage::pour;
using storage::Sink;

constexpr std::size_t chunk = 64 << 10;

std::string sealed(std::string_view plain) {
  return must(collect_stream([&](Sink& out) { return pour(plain, *must(storage::sealing("secret", out))); }));
}

/// In small pieces, so that the header and the chunks straddle the writes.
Result<std::string> opened(std::string_view bytes, std::string_view passphrase = "secret") {
  return collect_stream([&](Sink& out) -> Result<> {
    const auto opener = storage::unsealing(passphrase, out);
    for (std::size_t at = 0; at < bytes.size(); at += 13) TRY(opener->write(bytes.substr(at, 13)));
    // Only here does the opener learn that the input has ended, so its result has to be returned
    // too.
    return opener->finish();
  });
}

TEST(Sealing, OpensWhatItSealedAtTheEdgesOfAChunk) {
  // Nothing at all, one chunk exactly full, and one byte that spills into a second.
  for (const auto size : {std::size_t{0}, chunk, chunk + 1}) {
    const auto plain = random_bytes(size);
    EXPECT_TRUE(must(opened(sealed(plain))) == plain) << size;
  }
  // Bytes that carry no seal come out unchanged instead of failing.
  EXPECT_EQ(must(opened("never sealed")), "never sealed");
}

TEST(Sealing, NoticesEveryTampering) {
  const auto file = sealed(random_bytes(2 * chunk));
  EXPECT_EQ(error_of(opened(file, "guess")), "decrypt: the passphrase is wrong");
  EXPECT_EQ(error_of(opened(file.substr(0, 60))), "decrypt: the header is cut short");
  // The cut takes one chunk and 16 bytes off the end, so the loss has to be noticed from the
  // missing end.
  EXPECT_EQ(error_of(opened(file.substr(0, file.size() - chunk - 16))),
            "decrypt: the file is damaged or cut short");
  EXPECT_EQ(error_of(opened(file + "x")), "decrypt: the file is damaged or cut short");

  auto costly = file;
  // Needs a header with the factor 17: if `find` misses, `replace` throws std::out_of_range. The
  // passphrase is right, so it is the factor that is refused.
  costly.replace(costly.find(" 17\n"), 4, " 63\n");
  EXPECT_EQ(error_of(opened(costly)), "decrypt: the work factor 63 is too high for this device");
}

TEST(Compression, AStreamThatEndsEarlyIsNotTakenForWhole) {
  const std::string plain(5'000'000, 'x');
  const auto packed =
      must(collect_stream([&](Sink& out) { return pour(plain, *storage::compressing(out)); }));
  const auto unpacked = [](std::string_view bytes) {
    return collect_stream([&](Sink& out) { return pour(bytes, *storage::decompressing(out)); });
  };
  EXPECT_TRUE(must(unpacked(packed)) == plain);
  EXPECT_EQ(error_of(unpacked(packed.substr(0, packed.size() - 1))), "io: the archive is cut short");
  // No input at all counts as cut short too, not as an empty archive.
  EXPECT_EQ(error_of(unpacked("")), "io: the archive is cut short");
}

TEST(FolderBackend, NoKeyLeadsOutOfTheFolder) {
  const TempDir folder;
  const storage::FolderBackend destination(LocalPath{folder.path()});
  // The list holds Windows forms too, a backslash and a drive letter, which Linux would take as
  // plain file names.
  for (const std::string key : {"../x", "archives//x", "archives/../x", "/etc/passwd", "a\\..\\x", "C:x"}) {
    EXPECT_EQ(error_of(destination.exists(key)), "destination: bad relative path: " + key);
  }
}

}  // namespace
}  // namespace tessaron::test
