#pragma once

#include "lan/master/server.h"
#include "model/stream.h"
#include "net/http_client.h"
#include "net/websocket.h"
#include "support/engine/till_test.h"

namespace tessaron::test {

/// "401 {…}".
std::string status_and_body(const net::ClientResponse& response);

/// Waits for something that another thread brings about; false after ten seconds.
bool eventually(FunctionRef<bool()> holds);

/// A device's end of the event stream.
class Follower {
 public:
  explicit Follower(std::unique_ptr<net::WebSocket> socket) : socket_(std::move(socket)) {}

  /// The next frame; null once the master has hung up.
  json::Value next();

  /// Skips frames of other types.
  json::Value next(std::string_view type);

 private:
  std::unique_ptr<net::WebSocket> socket_;
};

/// A venue that is ready to sell, with its LAN server on a free port and a client pinned to it.
class MasterTest : public TillTest {
 protected:
  PairResponse pair(std::string role, std::string name = "Device");

  /// A body is declared as JSON.
  net::ClientResponse request(std::string method, std::string_view path, const std::string& token = "",
                              std::string body = "", net::Headers headers = {});

  /// The body of a GET that has to succeed.
  json::Value fetch(const PairResponse& device, std::string_view path, Here where = Here::current());
  net::ClientResponse post(const PairResponse& device, std::string_view path, std::string body);

  /// Opens the stream and sends `hello` as its first frame.
  Follower follow(const PairResponse& device, std::string_view hello);
  Follower follow_from(const PairResponse& device, i64 epoch, i64 seq);

  /// Follows from the head, and has read up to the first heartbeat.
  Follower follow_live(const PairResponse& device);

  /// Commits events that change no table, in one go.
  void append_events(int count, std::size_t bytes_each = 0);
  i64 head_seq() { return engine->head().seq; }

  /// The camera registries' monotonic time, which moves only when a test moves it.
  std::atomic<lan::Steady::time_point> camera_time{lan::Steady::time_point{} + std::chrono::hours(1)};
  void advance_camera_time(lan::Steady::duration by) { camera_time = camera_time.load() + by; }

  lan::Hub hub{.engine = *engine,
               .frames = lan::FrameCache([this] { return camera_time.load(); }),
               .live_streams = lan::LiveStreams([this] { return camera_time.load(); })};
  const lan::LanIdentity identity = must(lan::load_lan_certificate(folder.path()));
  std::unique_ptr<lan::LanServer> server = must(lan::LanServer::start(hub, 0, identity));
  net::HttpClient client{net::Trust::pinned(identity.fingerprint)};
  const std::string authority = fmt::format("127.0.0.1:{}", server->port());
};

}  // namespace tessaron::test
