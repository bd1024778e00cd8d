#pragma once

#include <optional>

#include "media/picture.h"

/// The two sizes in which a picture is kept. Decoding is slow: hold no lock while calling this.
namespace tessaron::media {

struct ImageRenditions {
  Picture full;                  ///< As fetched, or scaled down to 2560 pixels.
  std::optional<Picture> thumb;  ///< 320 pixels, for grids; none when the picture is that small already.
};

/// Never refuses: a picture that does not decode is kept as fetched, without a thumbnail.
ImageRenditions make_thumbnail(Picture fetched);

}  // namespace tessaron::media
