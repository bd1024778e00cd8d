/*
 * Turns HTTP requests into stream registrations and live viewer sockets. The handler checks the
 * origin, then routes by path and method; a PUT stores a parsed source in the shared streams, and
 * a WebSocket request is checked there before the upgrade. The viewer loop then runs in the
 * socket's callback: it reads the player's codecs, joins the stream, sends codec and
 * initialisation segment once, and relays fragments until either side ends. Callbacks hold a plain
 * pointer to the Api, so it must outlive its sockets.
 */
#include "restreamer/api.h"

#include "base/log.h"
#include "base/scope_exit.h"
#include "base/text.h"
#include "base/version.h"
#include "json/json.h"

namespace tessaron::restreamer {
namespace {

using namespace std::chrono_literals;

// Counted in bytes, not characters: a name of 128 bytes passes, one of 129 is refused.
constexpr std::size_t max_name_bytes = 128;
/// How long a new socket has to say which codecs it plays.
constexpr auto request_wait = 10s;

// Going through json::Value escapes the quotes that the mse reply carries around its codec.
std::string message(std::string_view type, std::string_view value) {
  return json::Value(json::Object{{"type", std::string(type)}, {"value", std::string(value)}}).dump();
}

// Lower-cases what precedes the first dot, or the whole text when there is none. HEVC's two sample
// entry names count as one family, so an offered hev1.1.6.L93.B0 matches a stream named hvc1.
std::string family_of(std::string_view codec) {
  const auto family = ascii_lower(codec.substr(0, codec.find('.')));
  return family == "hev1" ? "hvc1" : family;
}

}  // namespace

// Case is ignored in comparing, but the answer keeps the player's own spelling. With
// avc1.42E01E,avc1.640029 offered for avc1.64001F, the first is kept as same family and the second
// as same profile (64), and the second wins.
std::optional<std::string> choose_codec(std::string_view offered, std::string_view codec) {
  const auto wanted = ascii_lower(codec);
  const auto family = family_of(codec);
  std::optional<std::string> same_family, same_profile;
  for (const auto piece : split(offered, ',')) {
    const auto candidate = trim(piece);
    if (candidate.empty() || family_of(candidate) != family) continue;
    const auto lowered = ascii_lower(candidate);
    // Only an exact match ends the search; weaker ones are remembered, since a better one may
    // follow later in the list.
    if (lowered == wanted) return candidate;
    // The two hex digits after "avc1." are the profile. The length checks keep substr from
    // throwing on a bare "avc1".
    if (!same_profile && family == "avc1" && lowered.size() >= 7 && wanted.size() >= 7 &&
        lowered.substr(5, 2) == wanted.substr(5, 2))
      same_profile = candidate;
    if (!same_family) same_family = candidate;
  }
  return same_profile ? same_profile : same_family;
}

net::Response Api::handle(const net::Request& request) {
  const auto origin = request.header("origin");
  // Comes before routing, so it covers each path. While the configured origin is empty, any
  // request that names one is refused.
  if (!origin.empty() && origin != config_.origin)
    return net::Response::text(403, "This restreamer serves only the application's own pages.");
  const auto path = request.path;
  if (path == "/api" && request.method == "GET")
    return net::Response::json(200,
                               json::Value(json::Object{{"version", std::string(app_version())}}).dump());
  if (path == "/api/streams" && request.method == "PUT") return put_stream(request);
  if (path == "/api/ws" && request.method == "GET") return open_socket(request);
  if (path == "/api/webrtc" && request.method == "POST")
    return net::Response::text(501, "WebRTC is not offered here: play the stream over /api/ws.");
  // Reached only when the method did not fit, so a new route has to be added here too to answer
  // 405 rather than 404.
  if (path == "/api" || path == "/api/streams" || path == "/api/ws" || path == "/api/webrtc")
    return net::Response::text(405, "Method not allowed");
  return net::Response::text(404, "Not found");
}

net::Response Api::put_stream(const net::Request& request) {
  const auto name = request.query.find("name");
  const auto src = request.query.find("src");
  if (name == request.query.end() || name->second.empty() || src == request.query.end())
    return net::Response::text(400, "A stream needs a name and a src.");
  if (name->second.size() > max_name_bytes)
    return net::Response::text(400, fmt::format("A stream's name is at most {} bytes.", max_name_bytes));
  // Without the cast, bytes from 0x80 up, as in UTF-8 names, would be negative where char is
  // signed and would pass for control characters.
  if (std::ranges::any_of(name->second,
                          [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
    return net::Response::text(400, "A stream's name holds no control characters.");
  auto source = parse_source(src->second);
  if (!source) return net::Response::text(400, source.error().message);
  // Taken now because the source is moved into the streams below, before the log line needs its
  // text.
  const auto shown = source->shown();
  if (const auto put = streams_.put(name->second, std::move(*source)); !put)
    return net::Response::text(503, put.error().message);
  log::info("stream {} is {}", name->second, shown);
  return net::Response::json(200, json::Value(json::Object{{"name", name->second}}).dump());
}

net::Response Api::open_socket(const net::Request& request) {
  const auto src = request.query.find("src");
  if (src == request.query.end() || src->second.empty())
    return net::Response::text(400, "Which stream? ?src=");
  // Asked before the upgrade, while a plain HTTP status can still be given. It reserves nothing:
  // the last place may go to another viewer before serve_viewer calls watch, which can therefore
  // still fail.
  if (const auto refusal = streams_.refusal(src->second)) {
    if (*refusal == Streams::Refusal::Unknown)
      return net::Response::text(404, "No stream is registered under that name.");
    return net::Response::text(503, "This stream has as many viewers as it can take.");
  }
  net::Response response;
  // The name is copied because the callback runs after this request has been answered.
  response.websocket = [this, name = src->second](net::WebSocket& socket) { serve_viewer(socket, name); };
  return response;
}

void Api::serve_viewer(net::WebSocket& socket, const std::string& name) {
  const auto refuse = [&](std::string_view why) {
    (void)socket.send(message("error", why));
    socket.close();
  };
  const auto first = socket.receive(request_wait);
  // A failed receive and one that brought no message within the wait both end here, before a
  // viewer's place is taken.
  if (!first || !*first) return;
  const auto asked = json::parse((*first)->data);
  if (!asked || !asked->object() || (*asked)["type"].string_or() != "mse")
    return refuse("expected {\"type\":\"mse\",\"value\":<codecs>}");
  const auto offered = (*asked)["value"].string_or();

  const auto watching = streams_.watch(name, [&socket] { socket.wake(); });
  if (!watching) return refuse(watching.error().message);
  // Gives the place back on every return below. The wake callback refers to this socket, so the
  // viewer must leave before the socket goes.
  const ScopeExit leave([&] { streams_.leave(*watching); });
  Viewer& viewer = *watching->viewer;

  bool playing = false;
  while (true) {
    auto taken = viewer.take();
    // Done once: MSE needs the codec to create its buffer, and the initialisation segment before
    // any fragment.
    if (taken.video && !playing) {
      const auto codec = choose_codec(offered, taken.video->codec);
      if (!codec)
        return refuse(fmt::format("this device cannot play the camera's video ({})", taken.video->codec));
      if (!socket.send(message("mse", fmt::format("video/mp4; codecs=\"{}\"", *codec))) ||
          !socket.send_binary(taken.video->init_segment))
        return;
      playing = true;
    }
    if (playing)
      for (const auto& fragment : taken.fragments)
        if (!socket.send_binary(fragment)) return;
    // Looked at after the fragments have been sent, so the last pictures reach the player ahead of
    // the reason for the end.
    if (taken.ended) return refuse(*taken.ended);
    // Wakes for the next fragment, and notices a player that has gone.
    if (!socket.receive(1s)) return;
  }
}

}  // namespace tessaron::restreamer
