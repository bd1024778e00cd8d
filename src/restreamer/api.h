#pragma once

#include <memory>

#include "net/server.h"
#include "restreamer/config.h"
#include "restreamer/streams.h"

namespace tessaron::restreamer {

/// The restreamer's HTTP interface:
///   GET /api                       {"version": …}
///   PUT /api/streams?name=&src=    registers a camera's stream under a name
///   GET /api/ws?src=NAME           the stream over a WebSocket, as MSE plays it
///   POST /api/webrtc               501: video reaches the web views over the WebSocket only
/// A request from a page of another origin than the configured one is refused.
class Api {
 public:
  explicit Api(const Config& config) : config_(config), streams_(config.limits) {}

  net::Response handle(const net::Request& request);

 private:
  net::Response put_stream(const net::Request& request);
  net::Response open_socket(const net::Request& request);
  void serve_viewer(net::WebSocket& socket, const std::string& name);

  const Config config_;
  Streams streams_;
};

/// Of the codecs that the player offers, as "avc1.640029,avc1.42E01E,…", the one to name for the stream's
/// own: itself when offered, else one of its family and profile, else one of its family; none when the
/// player takes nothing of its family.
std::optional<std::string> choose_codec(std::string_view offered, std::string_view codec);

}  // namespace tessaron::restreamer
