/*
 * Tests the store that keeps films in a folder, each under the SHA-256 of its bytes. A film
 * arrives in pieces that are appended to a .part file by offset, and finishing hashes that file
 * and moves it to its name or drops it. Held films can then be read by range, and pruned against a
 * list of names. Results are compared as values or, through said, as error texts.
 */
#include "media/film_store.h"
#include "base/crypto.h"
#include "support/support.h"

namespace tessaron::media {
namespace {

using test::must;

/// The error's text, or "ok".
template <class T>
std::string said(const FilmResult<T>& outcome) {
  return outcome ? "ok" : outcome.error().message();
}

// The folder is just a path here and is not created, so tests can see whether the store makes it.
class FilmStore : public ::testing::Test {
 protected:
  /// Names the film by its own bytes.
  static std::string name_of(std::string_view bytes) { return sha256_hex(bytes); }

  // A missing file reads as "none", which keeps it apart from an empty one.
  std::string file(const std::string& name) { return read_file(folder / name).value_or("none"); }
  bool exists(const std::string& name) { return fs::exists(folder / name); }

  test::TempDir home;
  const fs::path folder = film_folder(home.path());
};

TEST_F(FilmStore, KeepsAFilmOnlyWhenItsPiecesArriveInOrderAndHashToItsName) {
  // 3 MiB and 7 bytes, sent as two pieces: 3,145,728 and then 7, which makes 3,145,735.
  const std::string film = std::string(3 << 20, 'a') + "the end";
  const auto sha = name_of(film);
  const std::string_view first = std::string_view(film).substr(0, 3 << 20);

  ASSERT_EQ(said(begin_film(folder, sha)), "ok");
  // The result is the size stored so far, which is also the offset that the next piece must carry.
  // Sending offset 0 again is therefore refused.
  EXPECT_EQ(append_film_piece(folder, sha, 0, first), 3u << 20);
  EXPECT_EQ(said(append_film_piece(folder, sha, 0, first)), "the piece does not follow what is already here");
  EXPECT_EQ(append_film_piece(folder, sha, 3 << 20, ""), 3u << 20);
  EXPECT_EQ(partial_film_size(folder, sha), 3u << 20) << "a piece sent twice is stored once";
  EXPECT_EQ(held_film_size(folder, sha), std::nullopt) << "a partial film is not held";
  EXPECT_EQ(said(read_film_range(folder, sha, 0, 1)), "no such file");

  EXPECT_EQ(append_film_piece(folder, sha, 3 << 20, "the end"), film.size());
  EXPECT_EQ(finish_film(folder, sha), film.size());
  EXPECT_EQ(held_film_size(folder, sha), film.size());
  EXPECT_FALSE(exists(sha + ".part"));

  // Beginning again leaves the held film alone; bytes that are not the named film are dropped whole.
  ASSERT_EQ(said(begin_film(folder, sha)), "ok");
  // The new partial grows beside the held film, so a wrong upload under the same name can't harm
  // it.
  EXPECT_EQ(append_film_piece(folder, sha, 0, "other bytes"), 11u);
  EXPECT_EQ(said(finish_film(folder, sha)), "what arrived is not the file that was named");
  EXPECT_FALSE(exists(sha + ".part"));
  EXPECT_EQ(file(sha), film);
  // Finishing works on the partial alone: with that gone the answer is "no such file", although
  // the film is held.
  EXPECT_EQ(said(finish_film(folder, sha)), "no such file");
  EXPECT_EQ(said(append_film_piece(folder, sha, 5, "x")), "the piece does not follow what is already here");
  EXPECT_FALSE(exists(sha + ".part") && !file(sha + ".part").empty());
}

TEST_F(FilmStore, HoldsPiecesAndFilmsToTheirLargestSizes) {
  const auto sha = name_of("anything");
  const std::string piece(largest_film_piece_bytes, 'x');
  // One byte above the limit for a piece is refused before a partial is created.
  EXPECT_EQ(said(append_film_piece(folder, sha, 0, piece + "x")), "the file is larger than a film may be");
  EXPECT_FALSE(exists(sha + ".part")) << "nothing touched";

  // The size returned by one append is the offset of the next, until less than a full piece fits
  // below the limit. The rest then fills the film to exactly its largest size, and one byte more
  // drops it.
  u64 stored = 0;
  while (stored + piece.size() <= largest_film_bytes) stored = *append_film_piece(folder, sha, stored, piece);
  const std::string rest(largest_film_bytes - stored, 'x');
  EXPECT_EQ(append_film_piece(folder, sha, stored, rest), largest_film_bytes);
  EXPECT_EQ(said(append_film_piece(folder, sha, largest_film_bytes, "x")),
            "the file is larger than a film may be");
  EXPECT_FALSE(exists(sha + ".part")) << "a film that outgrows its limit is dropped";
}

TEST_F(FilmStore, RefusesEveryNameThatIsNotTheLowerCaseDigest) {
  const auto sha = name_of("film");
  // Upper case, 63 characters and 65 characters, then two names of exactly 64 that contain path
  // parts: 62 + 2 and 3 + 61. A check of the length alone would let those two through.
  for (const auto& bad :
       {std::string(64, 'A'), sha.substr(1), sha + "0", sha.substr(2) + "/.", "../" + sha.substr(3)}) {
    EXPECT_EQ(said(begin_film(folder, bad)), "not a media name") << bad;
    EXPECT_EQ(said(append_film_piece(folder, bad, 0, "x")), "not a media name") << bad;
    EXPECT_EQ(said(finish_film(folder, bad)), "not a media name") << bad;
    EXPECT_EQ(said(read_film_range(folder, bad, 0, 1)), "not a media name") << bad;
    EXPECT_EQ(said(held_film_size(folder, bad)), "not a media name") << bad;
  }
  // Joined with an empty name, the path is the folder itself.
  EXPECT_FALSE(exists("")) << "no folder was made";
  fs::create_directories(folder / sha);
  EXPECT_EQ(held_film_size(folder, sha), std::nullopt) << "a folder of that name is no film";
}

TEST_F(FilmStore, ReadsARangeInsideTheFilmCutAtItsEnd) {
  const std::string film = "0123456789";
  const auto sha = name_of(film);
  EXPECT_EQ(append_film_piece(folder, sha, 0, film), 10u);
  EXPECT_EQ(finish_film(folder, sha), 10u);

  // Shows a range as its bytes and the film's full size, so "89/10" is the last two bytes of ten.
  const auto read = [&](u64 offset, u64 length) {
    const auto range = read_film_range(folder, sha, offset, length);
    return range ? fmt::format("{}/{}", range->bytes, range->total) : range.error().message();
  };
  EXPECT_EQ(read(8, 100), "89/10");
  EXPECT_EQ(read(0, largest_film_piece_bytes), "0123456789/10");
  // An offset at the very end, a length of zero and a length one above the piece limit are
  // refused, while a range that merely runs past the end is cut.
  for (const auto& [offset, length] :
       {std::pair<u64, u64>{10, 1}, {0, 0}, {0, largest_film_piece_bytes + 1}}) {
    EXPECT_EQ(read(offset, length), "the range is not inside the file") << offset << " " << length;
  }

  // Longer than a short text holds in place, so that its buffer grows to more than the piece.
  const std::string longer = "a film of twenty-two b";
  const auto longer_sha = name_of(longer);
  EXPECT_EQ(append_film_piece(folder, longer_sha, 0, longer), 22u);
  EXPECT_EQ(finish_film(folder, longer_sha), 22u);
  const auto whole = read_film_range(folder, longer_sha, 0, 100);
  EXPECT_EQ(whole ? whole->bytes : whole.error().message(), longer);

  // The film of no bytes can be held, and never read.
  const auto empty = name_of("");
  EXPECT_EQ(said(begin_film(folder, empty)), "ok");
  EXPECT_EQ(finish_film(folder, empty), 0u);
  EXPECT_EQ(said(read_film_range(folder, empty, 0, 1)), "the range is not inside the file");
}

TEST_F(FilmStore, PrunesTheFilmsThatTheListNoLongerNamesAndNothingElse) {
  EXPECT_EQ(prune_film_folder(folder, {}), 0u) << "no folder yet";
  const auto kept = name_of("a");
  const auto dropped = name_of("b");
  fs::create_directories(folder);
  // Besides the two films and their partials there are three names that are no film's: a plain
  // text file, a digest with an ending, and 64 characters with a capital at the end.
  for (const auto& name : {kept, kept + ".part", dropped, dropped + ".part", std::string("notes.txt"),
                           dropped + ".txt", dropped.substr(0, 63) + "A"}) {
    must(write_file_atomically(folder / name, "x"));
  }
  // Two files go: the dropped film and its partial. The shortened digest in the list matches no
  // film, so it protects nothing.
  EXPECT_EQ(prune_film_folder(folder, {kept, "", dropped.substr(1)}), 2u);
  EXPECT_TRUE(exists(kept) && exists(kept + ".part") && exists("notes.txt") && exists(dropped + ".txt"));
  EXPECT_FALSE(exists(dropped) || exists(dropped + ".part"));
  // An empty list names no film, so the kept film and its partial go as well.
  EXPECT_EQ(prune_film_folder(folder, {}), 2u);
  EXPECT_TRUE(exists("notes.txt"));
}

}  // namespace
}  // namespace tessaron::media
