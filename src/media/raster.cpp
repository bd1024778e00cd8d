/*
 * Decodes PNG, JPEG and WebP bytes into upright pixels in memory, and encodes them again as scaled
 * renditions, plain RGBA or grey PNGs, using libvips. Decoding picks a loader by signature or by
 * the caller's format, checks the size in the header, and only then reads the pixels. Image
 * operations run inside `attempt`, which starts the library first and turns its errors into an
 * empty optional. The pixels of a `Raster` are constant and shared, so copying one copies no
 * pixels.
 */
#include "media/raster.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vips/vips8>

#include "base/text.h"

namespace tessaron::media {

using vips::VImage;

struct Raster::Pixels {
  VImage image;
};

namespace {

constexpr int max_side = 12'000;
// This can refuse what `max_side` allows: 12,000 x 12,000 pixels take 432,000,000 bytes at three
// bytes each and pass, but 576,000,000 at four, which is more than 536,870,912.
constexpr u64 max_decoded_bytes = 512ULL << 20;
constexpr int jpeg_quality = 82;
constexpr int fast_png_compression = 1;

/// Started on first use, so that a device without pictures never pays for it.
void start_library() {
  static std::once_flag started;
  // Threads that arrive during the setup wait here until it is done.
  std::call_once(started, [] {
    VIPS_INIT("tessaron");
    vips_block_untrusted_set(TRUE);
    // Operations borrow their caller's bytes, so none may outlive its call in a cache.
    vips_cache_set_max(0);
    // Leave processors to the till while a menu's photographs come in.
    vips_concurrency_set(2);
  });
}

/// Runs image operations, turning the library's exceptions into no result.
template <class Operations>
auto attempt(Operations operations) -> decltype(operations()) {
  start_library();
  try {
    return operations();
  } catch (const vips::VError&) {
    // The library gathers messages in a buffer, where this one would otherwise turn up in the text
    // of a later error.
    vips_error_clear();
    return std::nullopt;
  }
}

// A blob is counted by reference, so this gives up one reference, and the memory goes with the
// last.
struct ReleaseBlob {
  void operator()(VipsBlob* blob) const { vips_area_unref(VIPS_AREA(blob)); }
};
using Blob = std::unique_ptr<VipsBlob, ReleaseBlob>;

using Loader = VImage (*)(VipsBlob*, vips::VOption*);

/// The library knows many more formats; bytes from outside reach only these three decoders.
std::optional<ImageFormat> format_by_signature(std::string_view bytes) {
  if (bytes.starts_with("\x89PNG\r\n\x1a\n")) return ImageFormat::Png;
  if (bytes.starts_with("\xff\xd8\xff")) return ImageFormat::Jpeg;
  // Other kinds of file, such as WAV, begin with "RIFF" too; bytes 8 to 11 tell them apart. The
  // length is checked first because `substr` throws when it starts past the end.
  if (bytes.size() >= 12 && bytes.starts_with("RIFF") && bytes.substr(8, 4) == "WEBP") {
    return ImageFormat::Webp;
  }
  return std::nullopt;
}

Loader loader_for(ImageFormat format) {
  switch (format) {
    case ImageFormat::Png: return VImage::pngload_buffer;
    case ImageFormat::Jpeg: return VImage::jpegload_buffer;
    case ImageFormat::Webp: return VImage::webpload_buffer;
  }
  // Reached only by a value outside the enumeration, which `decode` answers with none.
  return nullptr;
}

bool within_limits(const VImage& header) {
  return header.width() <= max_side && header.height() <= max_side &&
         VIPS_IMAGE_SIZEOF_IMAGE(header.get_image()) <= max_decoded_bytes;
}

Picture picture_of(std::string content_type, const Blob& encoded) {
  std::size_t size = 0;
  const auto* data = static_cast<const char*>(vips_blob_get(encoded.get(), &size));
  // The bytes are copied because the blob releases its own.
  return {std::move(content_type), std::string(data, size)};
}

Picture encode_png(const VImage& image) {
  // The save call takes over the options and deletes them, so each call needs a new set.
  auto* options = VImage::option()
                      ->set("compression", fast_png_compression)
                      ->set("filter", VIPS_FOREIGN_PNG_FILTER_ALL)
                      ->set("strip", true);
  return picture_of("image/png", Blob(image.pngsave_buffer(options)));
}

Picture encode_jpeg(const VImage& image) {
  auto* options = VImage::option()->set("Q", jpeg_quality)->set("strip", true);
  // Pictures in other colour spaces, such as grey or CMYK, are brought to sRGB before they are
  // saved.
  return picture_of("image/jpeg", Blob(image.colourspace(VIPS_INTERPRETATION_sRGB).jpegsave_buffer(options)));
}

VImage scale_to_fit(const VImage& image, int box_side) {
  // The factor exceeds 1 for a picture smaller than the box, which would enlarge it;
  // `make_thumbnail` asks only for boxes smaller than the longest side.
  const double factor = static_cast<double>(box_side) / std::max(image.width(), image.height());
  // Aims each side at a whole number of pixels, and at least one: 4000 x 3 in a box of 320 has the
  // factor 0.08, so the height of 0.24 rounds to 0, is raised to 1 and gives a scale of 1/3.
  const auto scale_of = [&](int side) { return std::max(1.0, std::round(side * factor)) / side; };
  auto* options =
      VImage::option()->set("vscale", scale_of(image.height()))->set("kernel", VIPS_KERNEL_LANCZOS3);
  if (!image.has_alpha()) return image.resize(scale_of(image.width()), options);

  // Weighted by alpha, or the colour of invisible pixels would bleed into the edges.
  return image.premultiply()
      .resize(scale_of(image.width()), options)
      .unpremultiply()
      .rint()
      .cast(image.format());
}

}  // namespace

std::optional<ImageFormat> format_named_by(const std::filesystem::path& file) {
  const std::string extension = ascii_lower(file.extension().string());
  if (extension == ".png") return ImageFormat::Png;
  if (extension == ".jpg" || extension == ".jpeg" || extension == ".jpe") return ImageFormat::Jpeg;
  if (extension == ".webp") return ImageFormat::Webp;
  return std::nullopt;
}

std::string_view format_name(ImageFormat format) {
  switch (format) {
    case ImageFormat::Png: return "PNG";
    case ImageFormat::Jpeg: return "JPEG";
    case ImageFormat::Webp: return "WebP";
  }
  return "";
}

std::optional<Raster> Raster::decode(std::string_view bytes) {
  const auto format = format_by_signature(bytes);
  if (!format) return std::nullopt;
  return decode(bytes, *format);
}

std::optional<Raster> Raster::decode(std::string_view bytes, ImageFormat format) {
  const Loader load = loader_for(format);
  if (load == nullptr) return std::nullopt;

  return attempt([&]() -> std::optional<Raster> {
    // Without a free function the blob only borrows `bytes`, so nothing that still reads from it
    // may outlive this call.
    const Blob borrowed(vips_blob_new(nullptr, bytes.data(), bytes.size()));
    auto* options =
        VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL)->set("fail_on", VIPS_FAIL_ON_ERROR);
    // Loading reads the header and leaves the pixels for later, so an oversized picture is refused
    // before memory is spent on it. `copy_memory` then decodes everything while `bytes` is still
    // there; it has to come before `autorot`, because sequential access cannot serve rows out of
    // order.
    const VImage header = load(borrowed.get(), options);
    if (!within_limits(header)) return std::nullopt;
    // A rendition carries no camera orientation, so the pixels themselves have to be upright.
    return Raster(std::make_shared<const Pixels>(header.copy_memory().autorot()));
  });
}

int Raster::width() const {
  return pixels_->image.width();
}

int Raster::height() const {
  return pixels_->image.height();
}

std::optional<Picture> Raster::encode_rendition(int box_side) const {
  return attempt([&]() -> std::optional<Picture> {
    const VImage scaled = scale_to_fit(pixels_->image, box_side);
    return pixels_->image.has_alpha() ? encode_png(scaled) : encode_jpeg(scaled);
  });
}

std::optional<Bytes> Raster::rgba() const {
  return attempt([&]() -> std::optional<Bytes> {
    const VImage colour = pixels_->image.colourspace(VIPS_INTERPRETATION_sRGB);
    // Grey pictures have three colour bands by now, so an opaque alpha makes the four that the
    // buffer below is laid out for.
    const VImage with_alpha = colour.has_alpha() ? colour : colour.bandjoin(255);
    Bytes channels(std::size_t{4} * width() * height());
    // The target image wraps `channels` without copying, so the write fills the vector itself.
    with_alpha.cast(VIPS_FORMAT_UCHAR)
        .write(VImage::new_from_memory(channels.data(), channels.size(), width(), height(), 4,
                                       VIPS_FORMAT_UCHAR));
    return channels;
  });
}

std::optional<Picture> encode_grey_png(std::span<const u8> levels, int width, int height) {
  return attempt([&]() -> std::optional<Picture> {
    // The library asks for mutable memory but only reads it here.
    auto* memory = const_cast<u8*>(levels.data());
    const VImage grey = VImage::new_from_memory(memory, levels.size(), width, height, 1, VIPS_FORMAT_UCHAR);
    // The copy only marks the single band as grey; the levels stay as they are.
    return encode_png(grey.copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_B_W)));
  });
}

}  // namespace tessaron::media
