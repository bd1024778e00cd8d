#pragma once

#include <string>
#include <string_view>

#include "base/result.h"
#include "base/types.h"

namespace tessaron::restreamer {

/// Where a stream comes from: a camera's RTSP address, over TLS or not, or an HTTP(S) stream.
struct Source {
  enum class Kind { Rtsp, Http };

  Kind kind = Kind::Rtsp;
  /// As libavformat opens it: "rtspx://" becomes "rtsps://" there.
  std::string url;
  /// Whether the camera's certificate must be trusted. "rtspx://" is TLS that takes any certificate, for a
  /// console on the venue's network with one of its own making.
  bool verify_tls = false;
  bool tls = false;

  /// The address as the log may show it.
  std::string shown() const;
};

/// The parts of a source's address around its host.
struct Endpoint {
  std::string userinfo;  ///< With its "@", or empty.
  std::string host;      ///< An IPv6 address without its brackets.
  u16 port = 0;          ///< The scheme's own when the address names none.
  std::string rest;      ///< The path and query, from the first "/", "?" or "#".
};

Result<Endpoint> endpoint_of(const Source& source);

inline constexpr std::size_t max_source_bytes = 4096;

/// Takes "rtsp://", "rtsps://", "rtspx://", "http://" and "https://" addresses, in any letter case, with a
/// host. Anything else, a local file, a pipe or a device among them, is refused, as is a control character
/// anywhere in the address.
Result<Source> parse_source(std::string_view url);

}  // namespace tessaron::restreamer
