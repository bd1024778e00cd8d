#include "media/print_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/files.h"
#include "media/print_rendition.h"

namespace tessaron::media {
namespace {

u64 fnv1a(std::string_view bytes) {
  u64 hash = 0xcbf29ce484222325;
  for (const unsigned char byte : bytes) hash = (hash ^ byte) * 0x100000001b3;
  return hash;
}

std::string_view extension_of(std::string_view content_type) {
  if (content_type == "image/png") return "png";
  return content_type == "image/jpeg" ? "jpg" : "img";
}

/// Anyone can make a name in the temporary directory first, so a folder found there has to prove itself.
Result<> claim_private_folder(const fs::path& folder) {
  if (::mkdir(folder.c_str(), S_IRWXU) != 0 && errno != EEXIST) return system_failure(errno);
  struct stat status {};
  if (::lstat(folder.c_str(), &status) != 0) return system_failure(errno);
  const bool is_private = (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
  if (!S_ISDIR(status.st_mode) || status.st_uid != ::geteuid() || !is_private) return system_failure(EACCES);
  return {};
}

Result<> write_privately(const fs::path& file, std::string_view bytes) {
  TRY(claim_private_folder(file.parent_path()));
  return write_file_atomically(file, bytes, FileAccess::OwnerOnly);
}

Result<fs::path> write_print_file(const fs::path& file, std::string_view bytes) {
  const auto written = write_privately(file, bytes);
  if (!written) return failed("could not write {}: {}", file.string(), written.error().message);
  return file;
}

}  // namespace

fs::path print_file_folder() {
  std::error_code error;
  const fs::path temporary = fs::temp_directory_path(error);
  return (error ? "/tmp" : temporary) / fmt::format("tessaron-{}", ::geteuid());
}

Result<fs::path> export_picture(const fs::path& folder, std::string_view url, Picture picture) {
  const Picture rendition = print_rendition(std::move(picture));
  const auto name =
      fmt::format("tessaron-print-{:016x}.{}", fnv1a(url), extension_of(rendition.content_type));
  return write_print_file(folder / name, rendition.bytes);
}

Result<fs::path> export_raster(const fs::path& folder, std::string_view bytes) {
  return write_print_file(folder / fmt::format("tessaron-raster-{:016x}.png", fnv1a(bytes)), bytes);
}

}  // namespace tessaron::media
