// Live video: the restreamer on the camera host turns each camera's stream into fragments that the web views
// play, and the master brokers it for every other device, over a ticketed socket that a replica relays on its
// loopback interface when the master speaks TLS.

#include "app/application.h"
#include "app/command.h"
#include "app/replica_runtime.h"
#include "app/restreamer.h"
#include "base/text.h"
#include "lan/replica/camera_relay.h"
#include "model/camera_frames.h"
#include "model/restreamer.h"

namespace tessaron::app {
namespace {

using namespace std::chrono_literals;

constexpr auto register_timeout = 10s;
constexpr auto offer_timeout = 15s;
/// A refusal's text or an SDP answer is a few kilobytes.
constexpr std::size_t max_restreamer_answer_bytes = 64 * 1024;

/// The venue's restreamer when one is named, else this device's own, started when nothing answers there.
Result<std::string> restreamer_base(Call& call, const std::optional<std::string>& base_url) {
  auto base = trim_base_url(base_url.value_or(""));
  if (!base.empty()) return base;
  return start_restreamer_sidecar(call.application());
}

/// The address with its user name and password percent-encoded where they hold what would end them: a
/// password as a camera's user typed it may hold "@", "/", "?" or "#", and the restreamer would read the
/// address wrongly. They end at the address's last "@". What is already percent-encoded stays as it is.
std::string with_credentials_encoded(const std::string& url) {
  const auto scheme_end = url.find("://");
  if (scheme_end == std::string::npos) return url;
  const auto start = scheme_end + 3;
  const auto at = url.rfind('@');
  if (at == std::string::npos || at < start) return url;
  std::string encoded = url.substr(0, start);
  for (const char c : std::string_view(url).substr(start, at - start)) {
    const auto byte = static_cast<unsigned char>(c);
    // A control character stays as it is, for the restreamer to refuse: encoded, it would reach the camera's
    // request as part of a user name.
    const bool ends_it = byte == ' ' || byte >= 0x80 || std::string_view("@/?#[]\\\"<>`^{|}").contains(c);
    encoded += ends_it ? fmt::format("%{:02X}", byte) : std::string(1, c);
  }
  return encoded + url.substr(at);
}

/// What the restreamer opens: a console's self-signed "rtsps" as "rtspx", which skips the check, and
/// without the query items that ask for SRTP, which that form does not speak.
std::string stream_source(const StreamRequest& request) {
  const auto url = with_credentials_encoded(request.url);
  if (!request.insecure_tls || !url.starts_with("rtsps://")) return url;
  return clean_stream_source_query("rtspx://" + url.substr(std::string_view("rtsps://").size()));
}

std::string status_words(int status) {
  return fmt::format("{} {}", status, net::reason_phrase(status));
}

Result<std::string> camera_stream_put(Call& call, const StreamRequest& request) {
  auto& application = call.application();
  auto& http = application.services().http;
  auto base = trim_base_url(request.base_url.value_or(""));
  if (!base.empty()) {
    if (!probe_restreamer_version(http, base, application.stop_token()))
      return failed("nothing answered at {} — check the restreamer address in Settings → Cameras", base);
  } else {
    base = TRY(start_restreamer_sidecar(application));
  }
  if (!is_supported_stream_source(request.url))
    return failed("a stream source must be an rtsp://, rtsps:// or http(s):// address");

  const auto response = http.send({
      .method = "PUT",
      .url = fmt::format("{}/api/streams?name={}&src={}", base, net::percent_encode(request.name),
                         net::percent_encode(stream_source(request))),
      .timeout = register_timeout,
      .connect_timeout = register_timeout,
      .max_body_bytes = max_restreamer_answer_bytes,
      .stop = application.stop_token(),
  });
  if (!response)
    return failed("could not register the stream: {}", without_credentials(response.error().message));
  if (response->ok()) return request.name;
  // The restreamer shows no credentials in what it writes; an older one on the port might.
  const auto body = without_credentials(response->body);
  if (body.find("config file disabled") != std::string::npos)
    return failed(
        "an older restreamer is still running on this machine — close it (or restart the app) and try again");
  return failed("the restreamer refused the stream ({}): {}", status_words(response->status), trim(body));
}
SLOW_COMMAND(camera_stream_put, "request",
             "Registers one camera's live stream with the restreamer under its name, starting this device's "
             "own when no venue restreamer is named and nothing answers yet, and answers the name to play. "
             "Live video only; stills never come this way.");

Result<std::string> camera_stream_answer(Call& call, const std::string& name, const std::string& offer,
                                         const std::optional<std::string>& base_url) {
  std::shared_ptr<lan::MasterClient> master;
  {
    const auto lease = call.runtime().lease();
    if (const auto* replica = lease.as<ReplicaRuntime>()) master = replica->client();
  }
  if (master) {
    auto answer = master->post_camera_offer(name, offer);
    if (!answer) return failed("the master did not answer: {}", answer.error().message);
    return *std::move(answer);
  }

  auto& application = call.application();
  const auto base = TRY(restreamer_base(call, base_url));
  const auto response = application.services().http.send({
      .method = "POST",
      .url = fmt::format("{}/api/webrtc?src={}", base, net::percent_encode(name)),
      .headers = {{"content-type", "application/sdp"}},
      .body = offer,
      .timeout = offer_timeout,
      .connect_timeout = offer_timeout,
      .max_body_bytes = max_restreamer_answer_bytes,
      .stop = application.stop_token(),
  });
  if (!response) return failed("the restreamer did not answer: {}", response.error().message);
  if (const auto bad = find_invalid_utf8(response->body))
    return failed("the restreamer's answer is not UTF-8 text at byte {}", *bad);
  if (!response->ok())
    return failed("the restreamer refused the offer ({}): {}", status_words(response->status),
                  response->body);
  return response->body;
}
SLOW_COMMAND(camera_stream_answer, "name, offer, baseUrl",
             "Trades a WebRTC offer for the answer against a registered stream. The camera host asks its own "
             "restreamer, or the venue's; any other device asks the master, which brokers it.");

RestreamerStatus camera_stream_status(Call& call, const std::optional<std::string>& base_url) {
  auto& application = call.application();
  const bool bundled = application.shell().sidecar_program(restreamer_program).has_value();
  const auto venue_base = trim_base_url(base_url.value_or(""));
  const auto base = venue_base.empty() ? application.services().restreamer.place().base_url() : venue_base;
  RestreamerStatus status{.running = false, .base_url = base, .bundled = bundled};
  if (auto version = probe_restreamer_version(application.services().http, base, application.stop_token())) {
    status.running = true;
    if (!version->empty()) status.version = *std::move(version);
  } else if (!venue_base.empty()) {
    status.message = fmt::format("Nothing answered at {}.", base);
  } else if (bundled) {
    status.message = "Not started yet — it starts on its own when a live view is opened.";
  } else {
    status.message =
        "This build ships no restreamer, so live video is unavailable on this device. Point it at one the "
        "venue runs, or install a build that includes it.";
  }
  return status;
}
SLOW_COMMAND(camera_stream_status, "baseUrl",
             "Whether live video is available on this device: whether a restreamer answers, and whether this "
             "build ships one. It starts nothing, and the screens fall back to stills when it is not.");

Result<CameraStreamPlan> camera_stream_relay(Call& call, const std::string& key) {
  std::shared_ptr<lan::MasterClient> master;
  {
    const auto lease = call.runtime().lease();
    TRY(lease.require_role());
    const auto* replica = lease.as<ReplicaRuntime>();
    if (!replica) return CameraStreamPlan{.ready = true, .ws_url = std::nullopt};
    master = replica->client();
  }
  const auto ticket = master->fetch_camera_stream_ticket(key);
  if (!ticket) return failed("the master did not answer: {}", ticket.error().message);
  if (!*ticket) return CameraStreamPlan{.ready = false, .ws_url = std::nullopt};

  auto upstream = master->camera_socket_url(key, **ticket);
  if (!upstream.starts_with("wss")) return CameraStreamPlan{.ready = true, .ws_url = std::move(upstream)};
  // The web view is given the relay's address, which holds no ticket: the relay holds it.
  const auto path = fmt::format("/v1/camera-stream/{}/ws", net::percent_encode(key));
  const auto port = lan::start_camera_relay(master, std::move(upstream), path);
  if (!port) return failed("camera relay failed: {}", port.error().message);
  return CameraStreamPlan{.ready = true, .ws_url = fmt::format("ws://127.0.0.1:{}{}", *port, path)};
}
SLOW_COMMAND(camera_stream_relay, "key",
             "How this device plays a camera's live stream over media source extensions. Not ready means ask "
             "again shortly: the asking is what has the master prepare it. On the master the screens talk to "
             "the restreamer themselves, so the address is null.");

}  // namespace
}  // namespace tessaron::app
