#pragma once

#include <fmt/core.h>

#include <filesystem>
#include <string_view>

#include "base/result.h"

/// The application's log. It goes to standard error, and to a file once `also_to_file` has been called.
namespace tessaron::log {

enum class Level { Trace, Debug, Info, Warn, Error };

void set_level(Level lowest);

/// Keeps a copy of every line in `file`, which is rotated when it reaches `max_bytes`.
Result<> also_to_file(const std::filesystem::path& file, std::size_t max_bytes, std::size_t rotated_files);

void write(Level level, std::string_view message);

/// Whether a line of `level` would be written at all.
bool lets_through(Level level);

struct Writer {
  Level level;

  /// Formats nothing when the line would not be written.
  template <class... Args>
  void operator()(fmt::format_string<Args...> format, Args&&... args) const {
    if (lets_through(level)) write(level, fmt::vformat(format, fmt::make_format_args(args...)));
  }
};

inline constexpr Writer debug{Level::Debug};
inline constexpr Writer info{Level::Info};
inline constexpr Writer warn{Level::Warn};
inline constexpr Writer error{Level::Error};

}  // namespace tessaron::log
