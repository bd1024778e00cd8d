/*
 * Keeps objects as files below a root folder, with keys as relative paths. The operations all pass
 * their key through resolve first, which checks the key and then the root, so a bad key fails
 * before the disk is touched.
 */
#include "storage/destination.h"

#include <algorithm>

#include "base/text.h"
#include "storage/disk.h"

namespace tessaron::storage {
namespace {

// Backslashes count as separators, so "a\..\b" is refused just like "a/../b". Empty pieces are
// refused too, which rules out absolute paths such as "/a", and "C:x" fails the drive test.
bool is_plain_relative(std::string_view key) {
  const bool has_drive = key.size() > 1 && key[1] == ':';
  const auto path = replace_all(key, "\\", "/");
  const auto is_plain = [](std::string_view piece) { return !piece.empty() && piece != ".."; };
  return !has_drive && !key.contains('\0') && std::ranges::all_of(split(path, '/'), is_plain);
}

}  // namespace

Result<fs::path> FolderBackend::resolve(const std::string& key) const {
  if (!is_plain_relative(key)) return failed("destination: bad relative path: {}", key);
  if (!is_present(root_)) {
    return failed("destination: the folder does not exist or is not connected: {}", root_.string());
  }
  return root_ / key;
}

Result<> FolderBackend::probe() const {
  const auto file = TRY(resolve(".tessaron-write-probe"));
  // Tries a real write, because the mere presence of the folder does not show that it takes files.
  const auto written = write_file_atomically(file, "probe");
  if (!written) return failed("destination: the folder is not writable: {}", written.error().message);
  discard(file);
  return {};
}

Result<> FolderBackend::put(const std::string& key, Source source) const {
  const auto file = TRY(resolve(key));
  // The root is known to exist by now, so this adds only folders below it.
  TRY(io(make_directories(file.parent_path())));
  return publish_stream(file, source);
}

Result<> FolderBackend::get(const std::string& key, Sink& sink) const {
  return pour_file(TRY(resolve(key)), sink);
}

Result<bool> FolderBackend::exists(const std::string& key) const {
  return is_present(TRY(resolve(key)));
}

Result<> FolderBackend::remove(const std::string& key) const {
  return delete_file(TRY(resolve(key)));
}

Result<std::vector<std::string>> FolderBackend::list(const std::string& prefix) const {
  // A prefix without a folder gives an empty list, while a missing root is a failure.
  return file_names_in(TRY(resolve(prefix)));
}

}  // namespace tessaron::storage
