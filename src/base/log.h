#pragma once

#include <fmt/core.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "base/result.h"

/// The application's log. It goes to standard error, and to a file once `also_to_file` has been called.
namespace tessaron::log {

enum class Level { Trace, Debug, Info, Warn, Error };

void set_level(Level lowest);

/// Keeps a copy of every line in `file`, which is rotated when it reaches `max_bytes`.
Result<> also_to_file(const std::filesystem::path& file, std::size_t max_bytes, std::size_t rotated_files);

void write(Level level, std::string_view message);

/// Hears every line that is written while it lives, as the log's files do. Lines that the level holds back
/// are not heard.
class Listener {
 public:
  explicit Listener(std::function<void(Level, std::string_view)> hear);
  ~Listener();
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

 private:
  std::shared_ptr<void> sink_;
};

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
