#pragma once

#include <expected>
#include <span>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/types.h"

/// The films that kiosk skins bring, as plain files in one folder, each named by the SHA-256 of its bytes so
/// that any copy can be checked against its name. A film arrives as a partial file ("<name>.part") in pieces,
/// each at the partial file's current length, and is held once its bytes hash to its name. Nothing is kept in
/// memory and nothing is locked: every operation opens and closes its own files.
namespace tessaron::media {

/// In the application data directory.
inline constexpr const char* film_folder_name = "kiosk-media";

inline constexpr u64 largest_film_piece_bytes = 8 * 1024 * 1024;
inline constexpr u64 largest_film_bytes = 150 * 1024 * 1024;

struct FilmError {
  enum class Kind { NotAMediaName, PieceOutOfPlace, TooLarge, NotTheNamedFile, NoSuchFile, RangeOutside, Io };

  Kind kind = Kind::Io;
  std::string io_text;  ///< The file system's own words, for `Io`.

  /// "not a media name", "the piece does not follow what is already here", …
  std::string message() const;
};

template <class T = void>
using FilmResult = std::expected<T, FilmError>;

struct FilmRange {
  std::string bytes;
  u64 total = 0;  ///< The held film's whole length.
};

/// 64 characters of 0-9 and a-f: nothing is trimmed or folded.
bool is_media_name(std::string_view name);

fs::path film_folder(const fs::path& data_directory);

/// None unless a regular file of that name is held; a partial file does not count.
FilmResult<std::optional<fs::path>> held_film_path(const fs::path& folder, std::string_view name);

/// Starts the partial film afresh, leaving a held film of that name alone.
FilmResult<> begin_film(const fs::path& folder, std::string_view name);

/// Appends one piece at `offset`, which has to be the partial film's length, and answers the new length. A
/// piece that would take the film past its largest size removes the partial film.
FilmResult<u64> append_film_piece(const fs::path& folder, std::string_view name, u64 offset,
                                  std::string_view piece);

/// Keeps the partial film as held if its bytes hash to its name, and answers its length; otherwise removes it
/// and fails with `NotTheNamedFile`. The bytes are on the disk before the name vouches for them.
FilmResult<u64> finish_film(const fs::path& folder, std::string_view name);

/// None when not held.
FilmResult<std::optional<u64>> held_film_size(const fs::path& folder, std::string_view name);

/// 0 when there is no partial film.
FilmResult<u64> partial_film_size(const fs::path& folder, std::string_view name);

/// At most 8 MiB from `offset`, which has to lie inside the held film; a range past the end stops there.
FilmResult<FilmRange> read_film_range(const fs::path& folder, std::string_view name, u64 offset, u64 length);

/// Such a range of a held film, open to be read a piece at a time, so that a reader who takes it slowly
/// costs no more memory than a piece.
class FilmRangeReader {
 public:
  FilmRangeReader(FilmRangeReader&& other) noexcept;
  FilmRangeReader(const FilmRangeReader&) = delete;
  FilmRangeReader& operator=(const FilmRangeReader&) = delete;
  FilmRangeReader& operator=(FilmRangeReader&&) = delete;
  ~FilmRangeReader();

  u64 total() const { return total_; }    ///< The held film's whole length.
  u64 offset() const { return offset_; }  ///< Of the range's first byte.
  u64 length() const { return length_; }  ///< Of the range, stopped at the film's end.

  /// The next bytes of the range, as many as `buffer` holds or as are left; empty once it has all been read.
  /// Fails when the film has grown shorter since it was opened.
  FilmResult<std::string_view> next(std::span<char> buffer);

 private:
  friend FilmResult<FilmRangeReader> open_film_range(const fs::path&, std::string_view, u64, u64);

  FilmRangeReader(int descriptor, u64 total, u64 offset, u64 length)
      : descriptor_(descriptor), total_(total), offset_(offset), length_(length) {}

  int descriptor_;
  u64 total_;
  u64 offset_;
  u64 length_;
  u64 read_ = 0;
};

/// Checks a range as `read_film_range` does, and opens it for reading.
FilmResult<FilmRangeReader> open_film_range(const fs::path& folder, std::string_view name, u64 offset,
                                            u64 length);

/// Removes every held and partial film that `keep` does not name, and answers how many files went. Files
/// that are no film are never touched.
FilmResult<u64> prune_film_folder(const fs::path& folder, const std::vector<std::string>& keep);

}  // namespace tessaron::media
