/*
 * Makes the renditions to be stored from a fetched picture: the full one, scaled down if it is too
 * large, and a thumbnail if it is large enough to need one.
 */
#include "media/renditions.h"

#include <algorithm>

#include "base/log.h"
#include "media/raster.h"

namespace tessaron::media {
namespace {

constexpr int full_side = 2560;
constexpr int thumbnail_side = 320;

}  // namespace

ImageRenditions make_thumbnail(Picture fetched) {
  ImageRenditions renditions{.full = std::move(fetched)};
  if (!can_rasterise(renditions.full.content_type)) return renditions;
  const auto raster = Raster::decode(renditions.full.bytes);
  if (!raster) {
    log::warn("images: {} did not decode; storing as fetched", renditions.full.content_type);
    return renditions;
  }

  const int longest_side = std::max(raster->width(), raster->height());
  // A longest side of 4000 gives both a capped picture and a thumbnail, 2000 only a thumbnail, and
  // 320 neither. Both are scaled from the decoded original.
  if (longest_side > full_side) {
    auto capped = raster->encode_rendition(full_side);
    if (!capped) return renditions;
    renditions.full = *std::move(capped);
  }
  if (longest_side > thumbnail_side) renditions.thumb = raster->encode_rendition(thumbnail_side);
  return renditions;
}

}  // namespace tessaron::media
