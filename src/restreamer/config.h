#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/result.h"
#include "base/types.h"

namespace tessaron::restreamer {

using Duration = std::chrono::milliseconds;

/// How much the restreamer takes on. Tests shorten the times; a venue keeps the defaults.
struct Limits {
  std::size_t streams = 64;
  std::size_t viewers_per_stream = 16;
  /// Fragments waiting for one viewer. A viewer that falls this far behind skips to the newest keyframe.
  std::size_t queued_fragments = 8;
  /// How long a pull goes on once its last viewer has left.
  Duration linger = std::chrono::seconds(30);
  /// How long a camera may send nothing, while connecting or streaming, before its pull ends.
  Duration silence = std::chrono::seconds(10);
};

/// What `restreamer.yaml` says: where to listen, which web pages may use it, and its limits.
struct Config {
  std::string host = "127.0.0.1";
  u16 port = 11984;
  /// The one origin whose pages may call the API and open its sockets. Requests without an origin, from
  /// programs rather than pages, are always let in.
  std::string origin;
  Limits limits;
};

/// Reads the file that the application writes: sections of "key: value" lines, two spaces in, each value in
/// double quotes. Sections and keys that the restreamer has no use for are passed over.
Result<Config> parse_config(std::string_view text);
Result<Config> read_config(const std::filesystem::path& file);

}  // namespace tessaron::restreamer
