#pragma once

#include "media/picture.h"

namespace tessaron::media {

/// A picture as a receipt printer needs it: a PNG of pure black on white paper.
/// What cannot be converted comes back unchanged.
Picture print_rendition(Picture picture);

}  // namespace tessaron::media
