/*
 * Unpacks a zstd-compressed ustar archive into a new folder as a stream, so that no file is held
 * whole in memory. The main loop takes one 512-byte header at a time from the decompressor, which
 * refills itself from the package. The header gives path, type and size; write_entry then reads
 * exactly that file's bytes and padding, which leaves the stream at the next header. Path and
 * limits are checked before the entry touches the disk. A failure leaves in the folder what was
 * unpacked until then.
 */
#include "update/release_package.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zstd.h>

#include <cstdio>
#include <cstring>

#include "base/scope_exit.h"

namespace tessaron::update {
namespace {

constexpr std::size_t block_bytes = 512;

/// The archive's bytes as they come out of the decompressor.
class Decompressed {
 public:
  explicit Decompressed(std::FILE* file) : file_(file) {}

  /// Exactly `count` bytes; the end of the stream before them fails.
  Result<> read(char* into, std::size_t count) {
    while (count > 0) {
      if (taken_ == filled_) TRY(refill());
      const auto taken = std::min(count, filled_ - taken_);
      std::memcpy(into, out_.data() + taken_, taken);
      into += taken;
      count -= taken;
      taken_ += taken;
    }
    return {};
  }

 private:
  Result<> refill() {
    taken_ = filled_ = 0;
    // One call may take input and give no output yet, so this goes on until there is some. Input
    // that was not used up stays in input_ for the next refill.
    while (filled_ == 0) {
      if (input_.pos == input_.size) {
        input_ = {in_.data(), std::fread(in_.data(), 1, in_.size(), file_), 0};
        if (input_.size == 0) return failed("the package ends too early");
      }
      ZSTD_outBuffer output{out_.data(), out_.size(), 0};
      const auto status = ZSTD_decompressStream(context_.get(), &output, &input_);
      if (ZSTD_isError(status)) return failed("the package is not zstd: {}", ZSTD_getErrorName(status));
      filled_ = output.pos;
    }
    return {};
  }

  // Borrowed: whoever opened the file closes it, after this object is gone.
  std::FILE* file_;
  std::unique_ptr<ZSTD_DCtx, decltype(&ZSTD_freeDCtx)> context_{ZSTD_createDCtx(), ZSTD_freeDCtx};
  std::vector<char> in_ = std::vector<char>(ZSTD_DStreamInSize());
  std::vector<char> out_ = std::vector<char>(ZSTD_DStreamOutSize());
  // Empty at first, so that the first refill reads from the file. It points into in_, which
  // therefore has to be declared before it.
  ZSTD_inBuffer input_{in_.data(), 0, 0};
  std::size_t filled_ = 0;
  std::size_t taken_ = 0;
};

// A number as ustar writes it: spaces, octal digits, then nothing but spaces or NULs. "0000644"
// gives 420; a field without a digit gives none.
std::optional<u64> octal(std::string_view field) {
  u64 value = 0;
  std::size_t at = 0;
  while (at < field.size() && field[at] == ' ') ++at;
  bool any = false;
  for (; at < field.size() && field[at] >= '0' && field[at] <= '7'; ++at, any = true) {
    // Up to this bound, times 8 plus a digit still fits into 64 bits.
    if (value > (u64{1} << 60)) return std::nullopt;
    value = value * 8 + static_cast<u64>(field[at] - '0');
  }
  for (; at < field.size(); ++at) {
    if (field[at] != ' ' && field[at] != '\0') return std::nullopt;
  }
  if (!any) return std::nullopt;
  return value;
}

// A field that fills its whole width has no NUL, and is then taken whole.
std::string_view c_string(std::string_view field) {
  return field.substr(0, field.find('\0'));
}

struct Entry {
  std::string path;
  char type = '0';
  u64 size = 0;
  bool executable = false;
};

Result<Entry> read_header(const std::array<char, block_bytes>& block) {
  const std::string_view header(block.data(), block.size());
  if (header.substr(257, 5) != "ustar") return failed("the package is not a ustar archive");
  const auto checksum = octal(header.substr(148, 8));
  u64 sum = 0;
  // The checksum is the sum of the header's bytes, with its own field, 148 to 155, counted as
  // spaces. The bytes are added unsigned, since a signed char would give another sum for those
  // above 127.
  for (std::size_t at = 0; at < block_bytes; ++at)
    sum += (at >= 148 && at < 156) ? ' ' : static_cast<unsigned char>(header[at]);
  if (!checksum || *checksum != sum) return failed("the package has a damaged header");

  // Older archives mark a plain file with a NUL, which is read as '0'.
  Entry entry{.type = header[156] == '\0' ? '0' : header[156]};
  const auto prefix = c_string(header.substr(345, 155));
  const auto name = c_string(header.substr(0, 100));
  // A path too long for the name field has its front in the prefix: "share/icons" and "a.png" make
  // "share/icons/a.png".
  entry.path = prefix.empty() ? std::string(name) : fmt::format("{}/{}", prefix, name);
  const auto size = octal(header.substr(124, 12));
  const auto mode = octal(header.substr(100, 8));
  if (!size || !mode) return failed("the package has a damaged header");
  entry.size = *size;
  // Only the owner's execute bit is kept: a file of mode 0700 is created with 0755, one of 0600
  // with 0644, less the umask.
  entry.executable = (*mode & 0100) != 0;
  return entry;
}

/// The entry's path inside the folder: relative, with no ".." and no empty piece.
Result<fs::path> safe_path(std::string_view path) {
  while (path.starts_with("./")) path.remove_prefix(2);
  while (path.ends_with('/')) path.remove_suffix(1);
  // An entry for the archive's root, such as "./", comes out empty. The caller skips it as a
  // folder and refuses it as a file.
  if (path.empty() || path == ".") return fs::path();
  if (path.starts_with('/') || path.contains('\0'))
    return failed("the package names {} outside itself", path);
  const fs::path relative(path);
  for (const auto& piece : relative) {
    if (piece == ".." || piece == "." || piece.empty())
      return failed("the package names {} outside itself", path);
  }
  return relative;
}

Result<> write_entry(Decompressed& archive, const fs::path& file, const Entry& entry) {
  // O_EXCL fails on whatever already has this name, a link included, so a second entry of the same
  // path cannot overwrite the first.
  const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                entry.executable ? 0755 : 0644);
  if (descriptor < 0) return system_failure(errno);
  const ScopeExit close([&] { ::close(descriptor); });
  std::vector<char> buffer(1 << 16);
  for (u64 left = entry.size; left > 0;) {
    const auto count = static_cast<std::size_t>(std::min<u64>(left, buffer.size()));
    TRY(archive.read(buffer.data(), count));
    // write may take fewer bytes than it was given, or be interrupted by a signal, so it goes on
    // from where it stopped.
    for (std::size_t written = 0; written < count;) {
      const auto wrote = ::write(descriptor, buffer.data() + written, count - written);
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote < 0) return system_failure(errno);
      written += static_cast<std::size_t>(wrote);
    }
    left -= count;
  }
  if (::fsync(descriptor) != 0) return system_failure(errno);
  // The archive pads each file to whole blocks.
  if (const auto padding = (block_bytes - entry.size % block_bytes) % block_bytes) {
    // A file of 1000 bytes fills 488 of its last block and leaves 24 to skip. Left unread, they
    // would be taken for the start of the next header.
    std::array<char, block_bytes> skipped{};
    TRY(archive.read(skipped.data(), padding));
  }
  return {};
}

}  // namespace

Result<> unpack_package(const fs::path& package, const fs::path& folder, UnpackLimits limits,
                        const std::function<void(const std::string&)>& on_entry) {
  const std::unique_ptr<std::FILE, decltype(&std::fclose)> file(std::fopen(package.c_str(), "rb"),
                                                                std::fclose);
  if (!file) return system_failure(errno);
  // Fails when the folder exists, so the package is not mixed with earlier content.
  if (::mkdir(folder.c_str(), 0755) != 0) return system_failure(errno);

  Decompressed archive(file.get());
  std::vector<fs::path> folders{folder};
  u64 total_bytes = 0;
  for (std::size_t entries = 0;; ++entries) {
    std::array<char, block_bytes> block{};
    TRY(archive.read(block.data(), block.size()));
    // The first block of zeros ends the loop. A stream that stops without one fails in the read
    // above.
    if (std::ranges::all_of(block, [](char c) { return c == '\0'; })) break;  // the end of the archive
    // Folders count towards this limit as well as files.
    if (entries >= limits.most_entries) return failed("the package holds too many files");
    const auto entry = TRY(read_header(block));
    const auto relative = TRY(safe_path(entry.path));
    if (on_entry) on_entry(entry.path);

    if (entry.type == '5') {
      if (relative.empty()) continue;
      if (::mkdir((folder / relative).c_str(), 0755) != 0 && errno != EEXIST) return system_failure(errno);
      folders.push_back(folder / relative);
    } else if (entry.type == '0' || entry.type == '7') {
      if (relative.empty()) return failed("the package holds a file without a name");
      // Counted from the header before a byte is written, so a file that would pass the limit is
      // not even begun.
      total_bytes += entry.size;
      if (total_bytes > limits.most_bytes) return failed("the package unpacks to too many bytes");
      // A file's folder is made by its own entry, which comes first; one that is a link would lead outside.
      const auto parent = (folder / relative).parent_path();
      std::error_code error;
      if (!fs::is_directory(fs::symlink_status(parent, error)))
        return failed("the package names {} before its folder", entry.path);
      TRY(write_entry(archive, folder / relative, entry));
    } else {
      return failed("the package holds {}, which is no plain file or folder", entry.path);
    }
  }
  // The sync of a file covers its content, not its name in the folder. The folders come last,
  // since each new entry changes the one it is in.
  for (const auto& each : folders) TRY(sync_to_disk(each));
  return {};
}

}  // namespace tessaron::update
