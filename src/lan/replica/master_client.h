#pragma once

#include <mutex>

#include "engine/core/engine.h"
#include "model/camera_frames.h"
#include "model/display.h"
#include "model/replica.h"
#include "model/stream.h"
#include "net/http_client.h"
#include "net/websocket.h"

namespace tessaron::lan {

/// Where the master is, and what this device is to it.
struct MasterAccess {
  std::string base_url;
  std::string device_id;
  std::string device_token;
  std::optional<std::string> cert_sha256;  ///< The only certificate that the master may present.
};

/// A paired device's requests to its master. Each is bounded in time, and none is retried. A refusal is an
/// error of the kind `Rejected`; any other error means that the master could not be reached or understood.
/// Any thread may use it.
class MasterClient {
 public:
  explicit MasterClient(MasterAccess access);

  const std::string& device_id() const { return access_.device_id; }

  /// Ends the requests under way, and fails every later one at once.
  void abort() { aborted_.request_stop(); }
  std::stop_token abort_token() const { return aborted_.get_token(); }

  /// Keeps what the master's hello says of its build.
  void remember_hello(const MasterHello& hello);

  /// None before the first hello.
  std::optional<MasterInfo> current_master_link() const;

  /// A type that the master's build does not know is refused without being sent.
  Result<engine::Execution> post_command(const Command& command);

  /// `refused_status` is set when the master answers the upgrade with an error.
  Result<std::unique_ptr<net::WebSocket>> open_stream(int& refused_status);

  /// Hands over a long answer piece by piece.
  Result<> download(std::string_view path, std::function<Result<>(std::string_view)> on_piece);

  /// One byte range of a kiosk film, `start` to `end` inclusive, as the master answers it, whatever its
  /// status. The body is bounded by the range's length.
  Result<net::ClientResponse> fetch_media_piece(std::string_view sha, u64 start, u64 end);

  /// The id of the master's event at that place, if it holds one.
  Result<std::optional<std::string>> fetch_event_id(engine::LogPosition position);

  /// How much of an epoch the master has received, by event or by snapshot.
  Result<i64> master_last_seq(i64 epoch);

  Result<std::optional<std::string>> fetch_display_focus(std::string_view device_id);
  Result<std::vector<DisplayShowing>> fetch_display_showing();

  /// The master's latest picture of a camera, or none while it holds none. Asking is what has the master's
  /// camera host fetch it.
  Result<std::optional<CameraFrame>> fetch_camera_frame(std::string_view key);

  /// The ticket for a camera's live stream while the master has it prepared; none while it has not. Asking
  /// is what has the master's camera host prepare it.
  Result<std::optional<std::string>> fetch_camera_stream_ticket(std::string_view key);

  /// The master's answer to a WebRTC offer for a camera's stream, which it trades with its restreamer.
  Result<std::string> post_camera_offer(std::string_view key, std::string offer);

  /// The master's media socket for a camera, admitted by the ticket alone: "wss" when the master is reached
  /// over TLS, "ws" otherwise.
  std::string camera_socket_url(std::string_view key, std::string_view ticket) const;

  /// Opens it through this client's trust, which pins the master's certificate, within 5 s.
  Result<std::unique_ptr<net::WebSocket>> open_camera_socket(const std::string& url);

  /// A short post whose answer carries nothing.
  Result<> tell(std::string_view path, std::string json_body);

  Result<> leave_master() { return tell("/v1/devices/leave", ""); }

 private:
  bool master_accepts_command(const std::string& type) const;
  Result<net::ClientResponse> send(net::ClientRequest request);
  Result<json::Value> fetch(std::string_view path);
  Result<EventsPage> fetch_events_after(engine::LogPosition position);
  std::string url_of(std::string_view path) const { return access_.base_url + std::string(path); }
  /// The master's address with its first "http" made "ws".
  std::string socket_url_of(std::string_view path) const;
  std::string authorization() const { return "Bearer " + access_.device_token; }

  const MasterAccess access_;
  const net::Trust trust_;
  net::HttpClient http_;
  std::stop_source aborted_;

  mutable std::mutex mutex_;
  std::optional<MasterInfo> master_;
};

}  // namespace tessaron::lan
