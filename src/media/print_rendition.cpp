/*
 * Turns a picture into a PNG of only black and white. The pixels are flattened onto white paper
 * and reduced to one luminance level each, a threshold is chosen from the histogram of those
 * levels, and each pixel falls to one side of it. If a step yields nothing, `print_rendition`
 * hands back the picture it was given.
 */
#include "media/print_rendition.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "media/raster.h"

namespace tessaron::media {
namespace {

using Levels = Bytes;

constexpr int white = 255;
constexpr int fallback_threshold = 128;
constexpr double least_contrast = 32;

float on_white_paper(int channel, int alpha) {
  // A fully transparent pixel becomes 255 whatever its colour; black at alpha 128 becomes 127 *
  // 255 / 255 = 127.
  const int flattened = (channel * alpha + (white - alpha) * white) / white;
  return static_cast<float>(flattened);
}

Levels luminance_on_white_paper(const Bytes& rgba) {
  Levels levels(rgba.size() / 4);
  for (std::size_t index = 0; index < levels.size(); ++index) {
    const u8* pixel = &rgba[index * 4];
    const int alpha = pixel[3];
    const float luminance = 0.2126F * on_white_paper(pixel[0], alpha) +
                            0.7152F * on_white_paper(pixel[1], alpha) +
                            0.0722F * on_white_paper(pixel[2], alpha);
    levels[index] = static_cast<u8>(std::min<long>(std::lround(luminance), white));
  }
  return levels;
}

/// Otsu's method: the level that best separates ink from paper. In a flat picture it would only find noise.
int ink_threshold(const Levels& levels) {
  std::array<double, white + 1> histogram{};
  double level_sum = 0;
  for (const auto level : levels) {
    ++histogram[level];
    level_sum += level;
  }

  int threshold = fallback_threshold;
  double best_variance = 0;
  double dark_count = 0;
  double dark_sum = 0;
  for (int level = 0; level <= white; ++level) {
    dark_count += histogram[level];
    dark_sum += level * histogram[level];
    const double light_count = static_cast<double>(levels.size()) - dark_count;
    // With one side empty there is no mean to divide out. A picture of a single level skips every
    // round and keeps the fallback of 128.
    if (dark_count == 0 || light_count == 0) continue;

    const double contrast = (level_sum - dark_sum) / light_count - dark_sum / dark_count;
    const double variance = dark_count * light_count * contrast * contrast;
    if (variance > best_variance) {
      best_variance = variance;
      // `contrast` is the distance between the mean light and mean dark level. Paper of 250 with
      // specks of 240 reaches only 10, so the threshold stays at 128 and the specks turn white.
      threshold = contrast >= least_contrast ? level : fallback_threshold;
    }
  }
  return threshold;
}

std::optional<Picture> in_black_and_white(const Raster& raster) {
  const auto rgba = raster.rgba();
  if (!rgba) return std::nullopt;

  Levels levels = luminance_on_white_paper(*rgba);
  const int threshold = ink_threshold(levels);
  // A level equal to the threshold is ink, just as the search counted it on the dark side.
  for (auto& level : levels) level = level > threshold ? white : 0;
  return encode_grey_png(levels, raster.width(), raster.height());
}

}  // namespace

Picture print_rendition(Picture picture) {
  if (!can_rasterise(picture.content_type)) return picture;
  const auto raster = Raster::decode(picture.bytes);
  if (!raster) return picture;
  return in_black_and_white(*raster).value_or(std::move(picture));
}

}  // namespace tessaron::media
