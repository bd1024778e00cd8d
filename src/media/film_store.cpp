/*
 * Keeps films in one folder, each named by the SHA-256 of its content, and takes them in and hands
 * them out in pieces. An arriving film grows under its name plus a suffix, piece by piece, and
 * gets its plain name only once its hash matches. Readers look only for the plain name, so they
 * never meet a film still arriving. No state is kept in memory between calls: the length of the
 * partial file says how far an upload has come. Public functions that take a name check its form
 * before they build a path from it.
 */
#include "media/film_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <span>

#include "base/crypto.h"
#include "base/encoding.h"

namespace tessaron::media {
namespace {

constexpr std::size_t hashing_read_bytes = 1024 * 1024;
constexpr std::string_view partial_suffix = ".part";

FilmError error_of(FilmError::Kind kind) {
  return {.kind = kind};
}

std::unexpected<FilmError> refused(FilmError::Kind kind) {
  return std::unexpected(error_of(kind));
}

std::unexpected<FilmError> io_failure(const Error& error) {
  return std::unexpected(FilmError{.kind = FilmError::Kind::Io, .io_text = error.message});
}

std::unexpected<FilmError> io_failure(int error_number) {
  // Takes the errno value as an argument, so callers must pass it before another call can
  // overwrite it.
  return io_failure(system_failure(error_number).error());
}

FilmResult<> require_media_name(std::string_view name) {
  // A name that passes holds no slash or dot, so the paths built from it stay inside the folder.
  if (!is_media_name(name)) return refused(FilmError::Kind::NotAMediaName);
  return {};
}

fs::path held_path(const fs::path& folder, std::string_view name) {
  return folder / std::string(name);
}

fs::path partial_path(const fs::path& folder, std::string_view name) {
  return folder / (std::string(name) + std::string(partial_suffix));
}

FilmResult<> make_folder(const fs::path& folder) {
  if (auto made = make_directories(folder); !made) return io_failure(made.error());
  return {};
}

/// Owns one open descriptor.
class OpenFile {
 public:
  static FilmResult<OpenFile> open(const fs::path& file, int flags, mode_t mode = 0644) {
    // Retried when a signal interrupts it. O_CLOEXEC keeps the descriptor out of programs that
    // this process starts.
    const int descriptor = TEMP_FAILURE_RETRY(::open(file.c_str(), flags | O_CLOEXEC, mode));
    if (descriptor < 0) return io_failure(errno);
    return OpenFile(descriptor);
  }

  // The source is left with -1, which its destructor skips, so the descriptor is closed once.
  OpenFile(OpenFile&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  OpenFile& operator=(OpenFile&&) = delete;
  ~OpenFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }

  /// Hands the descriptor over to the caller.
  int release() { return std::exchange(descriptor_, -1); }

  FilmResult<u64> size() const {
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0) return io_failure(errno);
    return static_cast<u64>(status.st_size);
  }

  FilmResult<> write_all(std::string_view bytes) const {
    // One write may take only part of the bytes, so the rest is offered again. A failure midway
    // leaves what was already written in the file.
    while (!bytes.empty()) {
      const auto written = TEMP_FAILURE_RETRY(::write(descriptor_, bytes.data(), bytes.size()));
      if (written < 0) return io_failure(errno);
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
  }

  /// Up to `buffer.size()` bytes; 0 at the end.
  FilmResult<std::size_t> read_some(std::span<char> buffer) const {
    const auto got = TEMP_FAILURE_RETRY(::read(descriptor_, buffer.data(), buffer.size()));
    if (got < 0) return io_failure(errno);
    return static_cast<std::size_t>(got);
  }

 private:
  explicit OpenFile(int descriptor) : descriptor_(descriptor) {}

  int descriptor_;
};

FilmResult<> read_exactly(int descriptor, u64 offset, std::span<char> buffer) {
  std::size_t done = 0;
  while (done < buffer.size()) {
    // Reads at an explicit position, leaving the descriptor's own untouched, and adds `done` so
    // that a short read goes on where it stopped.
    const auto got = TEMP_FAILURE_RETRY(
        ::pread(descriptor, buffer.data() + done, buffer.size() - done, static_cast<off_t>(offset + done)));
    if (got < 0) return io_failure(errno);
    // A film that shrank since its size was read.
    if (got == 0) return io_failure(EIO);
    done += static_cast<std::size_t>(got);
  }
  return {};
}

bool is_a_regular_file(const fs::path& file) {
  std::error_code error;
  // An error counts as no, so a missing file and one that cannot be examined look the same to
  // callers.
  return fs::is_regular_file(file, error);
}

void remove_quietly(const fs::path& file) {
  std::error_code ignored;
  fs::remove(file, ignored);
}

FilmResult<std::string> sha256_hex_of(const OpenFile& file) {
  Digest digest(Hash::Sha256);
  std::string buffer(hashing_read_bytes, '\0');
  while (const auto got = TRY(file.read_some(buffer))) digest.update(std::string_view(buffer).substr(0, got));
  return hex(digest.finish());
}

bool is_lower_hex(char character) {
  return (character >= '0' && character <= '9') || (character >= 'a' && character <= 'f');
}

}  // namespace

std::string FilmError::message() const {
  switch (kind) {
    case Kind::NotAMediaName: return "not a media name";
    case Kind::PieceOutOfPlace: return "the piece does not follow what is already here";
    case Kind::TooLarge: return "the file is larger than a film may be";
    case Kind::NotTheNamedFile: return "what arrived is not the file that was named";
    case Kind::NoSuchFile: return "no such file";
    case Kind::RangeOutside: return "the range is not inside the file";
    case Kind::Io: return io_text;
  }
  return io_text;
}

bool is_media_name(std::string_view name) {
  // Upper-case digits are refused: finishing compares the name with a lower-case digest, and one
  // film must not have two names.
  return name.size() == 64 && std::ranges::all_of(name, is_lower_hex);
}

fs::path film_folder(const fs::path& data_directory) {
  return data_directory / film_folder_name;
}

FilmResult<std::optional<fs::path>> held_film_path(const fs::path& folder, std::string_view name) {
  TRY(require_media_name(name));
  auto file = held_path(folder, name);
  if (!is_a_regular_file(file)) return std::nullopt;
  return file;
}

FilmResult<> begin_film(const fs::path& folder, std::string_view name) {
  TRY(require_media_name(name));
  TRY(make_folder(folder));
  // Opened only for its effect: the partial file is created, or emptied if an earlier try left
  // one, and closed again at once.
  TRY(OpenFile::open(partial_path(folder, name), O_WRONLY | O_CREAT | O_TRUNC));
  return {};
}

FilmResult<u64> append_film_piece(const fs::path& folder, std::string_view name, u64 offset,
                                  std::string_view piece) {
  if (piece.size() > largest_film_piece_bytes) return refused(FilmError::Kind::TooLarge);
  TRY(require_media_name(name));
  TRY(make_folder(folder));
  const auto partial = partial_path(folder, name);
  {
    const auto file = TRY(OpenFile::open(partial, O_WRONLY | O_CREAT | O_APPEND));
    // The offset must equal the present length, so a repeated, skipped or reordered piece is
    // refused and the partial file stays as it was. With 100 bytes here only offset 100 fits, and
    // a piece of 20 returns 120. A missing file has just been created empty, so offset 0 starts a
    // film too.
    if (TRY(file.size()) != offset) return refused(FilmError::Kind::PieceOutOfPlace);
    // The sum cannot wrap round, because the offset has just been found equal to a real file's
    // length and the piece is bounded above.
    if (offset + piece.size() <= largest_film_bytes) {
      TRY(file.write_all(piece));
      return offset + piece.size();
    }
  }
  // Reached only when the film would outgrow its limit: what has arrived is dropped, and the
  // descriptor is closed by then.
  remove_quietly(partial);
  return refused(FilmError::Kind::TooLarge);
}

FilmResult<u64> finish_film(const fs::path& folder, std::string_view name) {
  TRY(require_media_name(name));
  const auto partial = partial_path(folder, name);
  if (!is_a_regular_file(partial)) return refused(FilmError::Kind::NoSuchFile);
  u64 size = 0;
  {
    const auto file = TRY(OpenFile::open(partial, O_RDONLY));
    // A mismatch deletes the partial file, so the film has to be sent again from the start. A read
    // error returns earlier and leaves the file for another try.
    if (TRY(sha256_hex_of(file)) != name) {
      remove_quietly(partial);
      return refused(FilmError::Kind::NotTheNamedFile);
    }
    size = TRY(file.size());
  }
  // Synced before the rename, so that a power cut cannot leave a short film under the name that vouches for
  // it.
  if (auto moved = move_into_place(partial, held_path(folder, name)); !moved)
    return io_failure(moved.error());
  return size;
}

FilmResult<std::optional<u64>> held_film_size(const fs::path& folder, std::string_view name) {
  const auto file = TRY(held_film_path(folder, name));
  if (!file) return std::nullopt;
  std::error_code error;
  const auto size = fs::file_size(*file, error);
  if (error) return io_failure(error.value());
  return static_cast<u64>(size);
}

FilmResult<u64> partial_film_size(const fs::path& folder, std::string_view name) {
  TRY(require_media_name(name));
  const auto partial = partial_path(folder, name);
  // Nothing here yet counts as 0, which is also the offset that the first piece must carry.
  if (!is_a_regular_file(partial)) return 0;
  std::error_code error;
  const auto size = fs::file_size(partial, error);
  if (error) return io_failure(error.value());
  return static_cast<u64>(size);
}

FilmResult<FilmRange> read_film_range(const fs::path& folder, std::string_view name, u64 offset, u64 length) {
  auto range = TRY(open_film_range(folder, name, offset, length));
  // Read straight into the piece: a piece of megabytes is not cleared first only to be overwritten.
  // The piece's own length, not the one that the buffer is handed with, which may be its larger capacity.
  const auto size = static_cast<std::size_t>(range.length());
  FilmRange whole{.total = range.total()};
  FilmResult<std::string_view> read;
  whole.bytes.resize_and_overwrite(size, [&](char* bytes, std::size_t) {
    // The callback can only return a length, so the outcome is kept in `read` and a failure gives
    // an empty string. The error is passed on after the resize.
    read = range.next({bytes, size});
    return read ? read->size() : 0;
  });
  TRY(std::move(read));
  return whole;
}

FilmResult<FilmRangeReader> open_film_range(const fs::path& folder, std::string_view name, u64 offset,
                                            u64 length) {
  const auto held = TRY(held_film_path(folder, name));
  if (!held) return refused(FilmError::Kind::NoSuchFile);
  auto file = TRY(OpenFile::open(*held, O_RDONLY));
  // Measured on the open descriptor, so the size belongs to the very file that will be read, even
  // if the name is removed meanwhile.
  const auto total = TRY(file.size());
  // An empty film has no valid range, since even offset 0 is not below its total.
  if (length == 0 || length > largest_film_piece_bytes || offset >= total) {
    return refused(FilmError::Kind::RangeOutside);
  }
  // A range that runs past the end is shortened: offset 90 and length 50 in a film of 100 give 10
  // bytes. The reader takes over the descriptor and closes it.
  return FilmRangeReader(file.release(), total, offset, std::min(length, total - offset));
}

FilmRangeReader::FilmRangeReader(FilmRangeReader&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)),
      total_(other.total_),
      offset_(other.offset_),
      length_(other.length_),
      read_(other.read_) {}

FilmRangeReader::~FilmRangeReader() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

FilmResult<std::string_view> FilmRangeReader::next(std::span<char> buffer) {
  // The last part may be smaller than the buffer, and once the range is used up the result is an
  // empty view. The view points into the caller's buffer and lasts only as long as its contents.
  const auto size = static_cast<std::size_t>(std::min<u64>(buffer.size(), length_ - read_));
  TRY(read_exactly(descriptor_, offset_ + read_, buffer.first(size)));
  // Advanced only after a full read, so a call that failed can be repeated for the same bytes.
  read_ += size;
  return std::string_view(buffer.data(), size);
}

FilmResult<u64> prune_film_folder(const fs::path& folder, const std::vector<std::string>& keep) {
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  // A folder that was never made has nothing to prune, which is no failure.
  if (error == std::errc::no_such_file_or_directory) return 0;
  if (error) return io_failure(error.value());

  u64 removed = 0;
  for (const fs::directory_iterator end; entries != end; entries.increment(error)) {
    if (error) return io_failure(error.value());
    const auto file_name = entries->path().filename().string();
    std::string_view stem = file_name;
    // A partial file is judged by the film it belongs to, so an upload of a kept film survives.
    if (stem.ends_with(partial_suffix)) stem.remove_suffix(partial_suffix.size());
    // Files whose names do not have the form of a media name are left alone, whatever they are.
    if (!is_media_name(stem) || std::ranges::find(keep, stem) != keep.end()) continue;
    std::error_code not_removed;
    // A file that cannot be removed is passed over and not counted, and the pruning goes on.
    if (fs::remove(entries->path(), not_removed) && !not_removed) ++removed;
  }
  // A failed step turns the iterator into the end one and leaves the loop, so the error has to be
  // looked at here too.
  if (error) return io_failure(error.value());
  return removed;
}

}  // namespace tessaron::media
