/*
 * Picks the built file that answers a request path, and the media type from that file's ending.
 */
#include "app/front_end_files.h"

#include <utility>

namespace tessaron::app {
namespace {

constexpr std::pair<std::string_view, const char*> media_types[] = {
    {".html", "text/html"},        {".js", "text/javascript"},    {".mjs", "text/javascript"},
    {".css", "text/css"},          {".json", "application/json"}, {".svg", "image/svg+xml"},
    {".png", "image/png"},         {".jpg", "image/jpeg"},        {".webp", "image/webp"},
    {".ico", "image/x-icon"},      {".woff2", "font/woff2"},      {".woff", "font/woff"},
    {".ttf", "font/ttf"},          {".mp4", "video/mp4"},         {".webm", "video/webm"},
    {".wasm", "application/wasm"},
};

}  // namespace

std::string_view front_end_file(std::string_view request_path) {
  // Only the last segment decides: `/v1.2/orders` gets the start page, `/assets/app.js` itself.
  // Without a slash, `rfind` gives `npos`, and adding 1 wraps it to 0, so the whole path is the
  // name.
  const auto name = request_path.substr(request_path.rfind('/') + 1);
  return name.contains('.') ? request_path : "/index.html";
}

// Endings are compared with their case, so `LOGO.PNG` falls through to the general type.
const char* front_end_media_type(std::string_view file) {
  for (const auto& [extension, media_type] : media_types) {
    if (file.ends_with(extension)) return media_type;
  }
  return "application/octet-stream";
}

}  // namespace tessaron::app
