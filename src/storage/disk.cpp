/*
 * Turns file system calls into Result values: errors are collected as codes instead of exceptions,
 * and most go through io_failure, which marks the message with "io: ". The presence test and
 * discard ignore errors instead.
 */
#include "storage/disk.h"

#include <cerrno>

#include "base/text.h"

namespace tessaron::storage {

Failure io_failure(const Error& cause) {
  return failed("io: {}", cause.message);
}

Failure io_failure(std::error_code cause) {
  return io_failure(system_failure(cause.value()).error());
}

// Call it directly after the failed call, before anything else can change errno.
Failure last_io_failure() {
  return io_failure(system_failure(errno).error());
}

std::string fault_text(const Error& error) {
  return error.kind == Error::Kind::Storage ? "sqlite: " + error.message : error.message;
}

// A path that cannot be examined counts as absent, and so does a link whose target is missing.
bool is_present(const fs::path& path) {
  std::error_code ignored;
  return fs::exists(path, ignored);
}

Result<u64> size_of(const fs::path& file) {
  std::error_code error;
  const auto size = fs::file_size(file, error);
  if (error) return io_failure(error);
  return size;
}

Result<> delete_file(const fs::path& file) {
  std::error_code error;
  // Removing nothing is no error to the library, but here a missing file is a failure; discard
  // accepts it.
  if (fs::remove(file, error)) return {};
  return io_failure(error ? error : std::make_error_code(std::errc::no_such_file_or_directory));
}

void discard(const fs::path& path) {
  std::error_code ignored;
  fs::remove_all(path, ignored);
}

Result<std::vector<std::string>> file_names_in(const fs::path& folder) {
  std::vector<std::string> names;
  if (!is_present(folder)) return names;

  std::error_code error;
  // An error ends the loop and is reported below, so a partly read folder never passes for a
  // complete list.
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    // An entry whose status cannot be read is skipped. Links are not followed, so they are left
    // out as well.
    std::error_code vanished;
    auto name = entry->path().filename().string();
    // No command could be given a name that is not text.
    if (fs::is_regular_file(entry->symlink_status(vanished)) && !find_invalid_utf8(name)) {
      names.push_back(std::move(name));
    }
  }
  if (error) return io_failure(error);
  std::ranges::sort(names);
  return names;
}

}  // namespace tessaron::storage
