#pragma once

#include <string>
#include <string_view>

namespace tessaron::media {

/// An encoded image with its media type.
struct Picture {
  std::string content_type;
  std::string bytes;

  bool operator==(const Picture&) const = default;
};

/// Whether pictures of this media type are decoded at all; others, such as SVG, pass through untouched.
bool can_rasterise(std::string_view content_type);

/// The picture as a `data:` URL, ready for an image element.
std::string data_url(const Picture& picture);

}  // namespace tessaron::media
