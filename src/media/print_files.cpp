/*
 * Writes pictures to files for printing, under names hashed from the URL or, for a raster, from
 * the bytes, so that the same input reaches the same path.
 */
#include "media/print_files.h"

#include "base/files.h"
#include "media/print_rendition.h"

namespace tessaron::media {
namespace {

u64 fnv1a(std::string_view bytes) {
  u64 hash = 0xcbf29ce484222325;
  // The bytes have to be unsigned, or those above 127 would be sign-extended and change the upper
  // bits. The product wraps at 64 bits.
  for (const unsigned char byte : bytes) hash = (hash ^ byte) * 0x100000001b3;
  return hash;
}

std::string_view extension_of(std::string_view content_type) {
  if (content_type == "image/png") return "png";
  return content_type == "image/jpeg" ? "jpg" : "img";
}

Result<fs::path> write_print_file(const fs::path& file, std::string_view bytes) {
  const auto written = write_file_atomically(file, bytes, FileAccess::OwnerOnly);
  if (!written) return failed("could not write {}: {}", file.string(), written.error().message);
  return file;
}

}  // namespace

Result<fs::path> export_picture(const fs::path& folder, std::string_view url, Picture picture) {
  // Converted before the name is made, since the extension follows the type that is really
  // written: a converted WebP is named "png".
  const Picture rendition = print_rendition(std::move(picture));
  const auto name =
      fmt::format("tessaron-print-{:016x}.{}", fnv1a(url), extension_of(rendition.content_type));
  return write_print_file(folder / name, rendition.bytes);
}

Result<fs::path> export_raster(const fs::path& folder, std::string_view bytes) {
  return write_print_file(folder / fmt::format("tessaron-raster-{:016x}.png", fnv1a(bytes)), bytes);
}

}  // namespace tessaron::media
