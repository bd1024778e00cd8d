#pragma once

#include <string_view>

namespace tessaron::app {

/// The file of the built front end that answers a request path. The router's own addresses, which have no
/// extension, all get the start page.
std::string_view front_end_file(std::string_view request_path);

/// The media type under which a file of the front end is served.
const char* front_end_media_type(std::string_view file);

}  // namespace tessaron::app
