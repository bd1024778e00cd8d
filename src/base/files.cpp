/*
 * Reads, writes, syncs and moves files through POSIX calls, and strips other accounts' permissions
 * from a tree. An atomic write goes to a temporary neighbour, which is synced and renamed over the
 * target, after which the directory is synced too. Descriptors are closed by a `ScopeExit`, so an
 * early return through `TRY` does not leak them.
 */
#include "base/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "base/crypto.h"
#include "base/encoding.h"
#include "base/scope_exit.h"

namespace tessaron {
namespace {

Result<int> open_file(const fs::path& file, int flags, mode_t mode = 0) {
  // `O_CLOEXEC` keeps the descriptor from programs that this process starts. The mode matters only
  // when the flags create a file.
  const int descriptor = ::open(file.c_str(), flags | O_CLOEXEC, mode);
  if (descriptor < 0) return system_failure(errno);
  return descriptor;
}

Result<> write_new_file(const fs::path& file, std::string_view content, FileAccess access) {
  // `O_EXCL` refuses a name that already exists, even as a link. The umask still takes its share
  // of 0666.
  const int descriptor =
      TRY(open_file(file, O_WRONLY | O_CREAT | O_EXCL, access == FileAccess::OwnerOnly ? 0600 : 0666));
  const ScopeExit close([&] { ::close(descriptor); });
  while (!content.empty()) {
    const auto written = TEMP_FAILURE_RETRY(::write(descriptor, content.data(), content.size()));
    if (written < 0) return system_failure(errno);
    // `write` may take less than it was offered; the loop goes on with the rest.
    content.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

}  // namespace

Failure system_failure(int error_number) {
  return failed("{} (os error {})", std::generic_category().message(error_number), error_number);
}

Result<std::string> read_file(const fs::path& file) {
  std::string content;
  TRY(read_in_blocks(file, [&](std::string_view block) { content += block; }));
  return content;
}

Result<> read_in_blocks(const fs::path& file, const std::function<void(std::string_view)>& take) {
  const int descriptor = TRY(open_file(file, O_RDONLY));
  const ScopeExit close([&] { ::close(descriptor); });
  std::array<char, 64 * 1024> block;
  // Zero is the end of the file. An error is -1, which counts as true and so is caught inside the
  // loop.
  while (const auto size = TEMP_FAILURE_RETRY(::read(descriptor, block.data(), block.size()))) {
    if (size < 0) return system_failure(errno);
    // The view points into a buffer that the next read overwrites, so `take` must copy what it
    // wants to keep.
    take(std::string_view(block.data(), static_cast<std::size_t>(size)));
  }
  return {};
}

Result<> sync_to_disk(const fs::path& file_or_directory) {
  // Reading is the only way to open a directory, and `fsync` needs no more.
  const int descriptor = TRY(open_file(file_or_directory, O_RDONLY));
  const ScopeExit close([&] { ::close(descriptor); });
  if (::fsync(descriptor) != 0) return system_failure(errno);
  return {};
}

Result<> write_file_atomically(const fs::path& file, std::string_view content, FileAccess access) {
  // Beside the target, so that the rename stays within one file system; the random name keeps
  // simultaneous writers apart.
  const fs::path aside = file.parent_path() / fmt::format(".{}.tmp", hex(random_bytes(8)));
  // Clears up after a failed step. After a successful rename the name is gone and the `unlink`
  // finds nothing.
  const ScopeExit remove_leftover([&] { ::unlink(aside.c_str()); });
  TRY(write_new_file(aside, content, access));
  return move_into_place(aside, file);
}

Result<> move_into_place(const fs::path& finished, const fs::path& target) {
  // The content must be on the disk before the name points to it, or a power cut could leave the
  // target incomplete.
  TRY(sync_to_disk(finished));
  if (::rename(finished.c_str(), target.c_str()) != 0) return system_failure(errno);
  // The rename itself lives in the directory. If this sync fails, the failure is answered although
  // the target already has its new content.
  return sync_to_disk(target.has_parent_path() ? target.parent_path() : ".");
}

void keep_new_files_private() {
  ::umask(S_IRWXG | S_IRWXO);
}

Result<std::size_t> close_to_others(const fs::path& tree) {
  std::size_t closed = 0;
  const auto close = [&](const fs::path& entry) -> Result<> {
    struct stat status {};
    // An entry that vanished since it was listed has nothing left to close.
    if (::lstat(entry.c_str(), &status) != 0) return errno == ENOENT ? Result<>{} : system_failure(errno);
    // A link's own mode means nothing, and what it points to may lie outside the tree.
    if (S_ISLNK(status.st_mode) || (status.st_mode & (S_IRWXG | S_IRWXO)) == 0) return {};
    // 07777 drops the file type and keeps the permission and special bits: 0755 becomes 0700, 0664
    // becomes 0600.
    if (::chmod(entry.c_str(), status.st_mode & 07777 & ~(S_IRWXG | S_IRWXO)) != 0)
      return system_failure(errno);
    ++closed;
    return {};
  };
  // One entry that cannot be changed, such as a file another account owns, leaves none after it open: every
  // entry is tried, and the first failure is answered once all have been.
  std::optional<Error> failure;
  const auto try_to_close = [&](const fs::path& entry) {
    if (auto done = close(entry); !done && !failure) failure = done.error();
  };
  std::error_code error;
  if (!fs::exists(fs::symlink_status(tree, error))) return closed;
  // The iterator below yields only what lies under `tree`, never `tree` itself.
  try_to_close(tree);
  for (fs::recursive_directory_iterator entries(tree, error), end; !error && entries != end;
       entries.increment(error)) {
    try_to_close(entries->path());
  }
  // A failed entry is answered ahead of an error that ended the walk.
  if (failure) return Failure(*std::move(failure));
  if (error) return system_failure(error.value());
  return closed;
}

Result<> make_directories(const fs::path& directory) {
  std::error_code error;
  fs::create_directories(directory, error);
  if (error) return system_failure(error.value());
  return {};
}

}  // namespace tessaron
