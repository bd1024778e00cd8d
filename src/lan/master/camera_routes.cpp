// What a paired device sees of the venue's cameras, all through the master: the latest still of a camera,
// the preparation of its live stream with a ticket for the relay, the WebRTC signalling, and the relay's
// socket. The camera host fills the registries; these handlers read and renew them.

#include "base/log.h"
#include "base/text.h"
#include "lan/master/camera_relay.h"
#include "lan/master/route.h"
#include "model/camera_frames.h"
#include "net/http_client.h"

namespace tessaron::lan {
namespace {

using namespace std::chrono_literals;

/// An SDP offer is a few kilobytes.
constexpr std::size_t max_offer_bytes = 64 * 1024;
/// For the whole exchange with the restreamer.
constexpr auto offer_timeout = 15s;

Answered<> get_frame(const Exchange& exchange) {
  auto frame = exchange.hub.frames.cached_camera_frame(exchange.parameter);
  if (!frame) return net::Response{.status = 204};
  if (!net::is_header_text(frame->content_type)) {
    log::error("camera frame of {} has a content type that no header can carry", exchange.parameter);
    return net::Response::text(500, "The picture's content type cannot be sent");
  }
  return net::Response{.status = 200,
                       .headers = {{"content-type", std::move(frame->content_type)},
                                   {"x-frame-age-ms", std::to_string(frame->age_ms)},
                                   {"cache-control", "no-store"}},
                       .body = std::move(frame->body)};
}

Answered<> get_camera_stream(const Exchange& exchange) {
  auto& streams = exchange.hub.live_streams;
  CameraStreamReadiness readiness{.ready = streams.live_stream_base(exchange.parameter).has_value()};
  if (readiness.ready) readiness.ticket = streams.mint_stream_ticket(exchange.parameter);
  return json_response(200, json::to_value(readiness));
}

net::Response restreamer_failure(std::string_view message) {
  return error_response(502, "RESTREAMER", message);
}

Answered<> post_webrtc_offer(const Exchange& exchange) {
  const auto& offer = exchange.request.body;
  if (offer.size() > max_offer_bytes) return net::Response::text(413, "The request's body is too large");
  if (find_invalid_utf8(offer)) return net::Response::text(400, "The request's body is not UTF-8 text");

  const auto base_url = exchange.hub.live_streams.live_stream_base(exchange.parameter);
  if (!base_url) return error_response(425, "NOT_READY", "that camera is not prepared yet");

  net::HttpClient client;
  const auto response = client.send(net::ClientRequest{
      .method = "POST",
      .url = *base_url + "/api/webrtc?src=" + net::percent_encode(exchange.parameter),
      .headers = {{"content-type", "application/sdp"}},
      .body = offer,
      .timeout = offer_timeout,
      .connect_timeout = 5s,
      .max_body_bytes = max_offer_bytes,
      .stop = exchange.stopping,
  });
  if (!response) {
    log::warn("restreamer unreachable: {}", response.error().message);
    return restreamer_failure("the restreamer did not answer");
  }
  if (!response->ok()) {
    log::warn("restreamer refused an offer: {} {}", response->status, net::reason_phrase(response->status));
    return restreamer_failure("the restreamer refused the offer");
  }
  if (const auto bad = find_invalid_utf8(response->body)) {
    log::warn("webrtc answer unreadable: not UTF-8 at byte {}", *bad);
    return restreamer_failure("the restreamer gave no answer");
  }
  return net::Response::text(200, response->body);
}

/// Admitted by its ticket alone: the web view that opens it never holds the device's token. The upgrade is
/// checked before the ticket is looked at, so that a request that cannot become a socket spends none.
Answered<> open_camera_socket(const Exchange& exchange) {
  TRY(require_text_query(exchange.request));
  const auto query = TRY(query_record<CameraSocketQuery>(exchange.request));
  if (!net::is_websocket_upgrade(exchange.request)) return net::websocket_upgrade_refusal();
  auto base_url = exchange.hub.live_streams.redeem_stream_ticket(query.ticket, exchange.parameter);
  if (!base_url) return error_response(401, "UNAUTHORIZED", "invalid or spent ticket");
  return net::Response{.websocket = [base_url = *std::move(base_url), key = exchange.parameter,
                                     stopping = exchange.stopping](net::WebSocket& device) {
    camera_socket_relay(device, base_url, key, stopping);
  }};
}

}  // namespace

Routes camera_routes() {
  return {
      {"GET", "/v1/frames/{}", get_frame},
      {"GET", "/v1/camera-stream/{}", get_camera_stream},
      {"POST", "/v1/camera-stream/{}/webrtc", post_webrtc_offer},
      {"GET", "/v1/camera-stream/{}/ws", open_camera_socket, Admits::Anyone},
  };
}

}  // namespace tessaron::lan
