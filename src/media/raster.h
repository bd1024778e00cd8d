#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "base/types.h"
#include "media/picture.h"

/// Decoded pixels. The image library stays behind this header.
namespace tessaron::media {

/// The formats that pictures from outside are decoded in; the library's other loaders are never reached.
enum class ImageFormat { Png, Jpeg, Webp };

/// The format that a file name's extension names, in any case: none for another extension or none at all.
std::optional<ImageFormat> format_named_by(const std::filesystem::path& file);

/// "PNG", "JPEG" or "WebP", as a person names the format.
std::string_view format_name(ImageFormat format);

class Raster {
 public:
  /// Decodes a PNG, JPEG or WebP, told apart by its own signature, and turns it upright.
  /// None when it is anything else, is damaged, or exceeds 12,000 pixels a side or 512 MiB.
  static std::optional<Raster> decode(std::string_view bytes);

  /// Decodes the bytes as the format that is named, and only as that one: a PNG read as a JPEG is none.
  static std::optional<Raster> decode(std::string_view bytes, ImageFormat format);

  int width() const;
  int height() const;

  /// Scaled to fit a square: a PNG when it has transparency, a JPEG otherwise.
  std::optional<Picture> encode_rendition(int box_side) const;

  /// Red, green, blue and alpha of each pixel, row by row.
  std::optional<Bytes> rgba() const;

 private:
  struct Pixels;
  explicit Raster(std::shared_ptr<const Pixels> pixels) : pixels_(std::move(pixels)) {}

  std::shared_ptr<const Pixels> pixels_;
};

/// An 8-bit grey PNG of one level per pixel, row by row.
std::optional<Picture> encode_grey_png(std::span<const u8> levels, int width, int height);

}  // namespace tessaron::media
