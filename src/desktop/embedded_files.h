#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace tessaron::desktop {

/// One file of the built front end, linked into the program.
struct EmbeddedFile {
  std::string_view path;  ///< From the web root, with its leading slash.
  std::string_view brotli;
  std::size_t plain_size;
};

/// The table that cmake/embed_front_end.cmake generates.
std::span<const EmbeddedFile> embedded_files();

}  // namespace tessaron::desktop
