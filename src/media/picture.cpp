/*
 * Tells from a media type whether a picture gets decoded, and turns pictures into data URLs.
 */
#include "media/picture.h"

#include "base/encoding.h"
#include "base/text.h"

namespace tessaron::media {

bool can_rasterise(std::string_view content_type) {
  // Parameters, case and outer spaces do not count: "Image/PNG; q=1" is taken as "image/png".
  const std::string type = ascii_lower(trim(content_type.substr(0, content_type.find(';'))));
  return type == "image/png" || type == "image/jpeg" || type == "image/jpg" || type == "image/webp";
}

std::string data_url(const Picture& picture) {
  return fmt::format("data:{};base64,{}", picture.content_type, base64(picture.bytes));
}

}  // namespace tessaron::media
