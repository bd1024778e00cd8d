// The relay serves one connection: the first request decides, and later ones are turned away. Its server
// is owned by a thread of its own, which ends it once the one relay has ended or nobody came.

#include "lan/replica/camera_relay.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "base/log.h"
#include "lan/socket_relay.h"
#include "net/server.h"

namespace tessaron::lan {
namespace {

using namespace std::chrono_literals;

class RelayTurn {
 public:
  /// Whether this request is the first; every later one is turned away.
  bool take() {
    const std::lock_guard lock(mutex_);
    return !std::exchange(taken_, true);
  }

  void finish() {
    {
      const std::lock_guard lock(mutex_);
      finished_ = true;
    }
    changed_.notify_all();
  }

  /// Returns once the relay has ended, or when nobody came within the wait, or when `stop` was asked.
  void wait(std::stop_token stop, net::Duration wait_for_viewer) {
    std::unique_lock lock(mutex_);
    if (!changed_.wait_for(lock, stop, wait_for_viewer, [this] { return taken_ || finished_; })) return;
    changed_.wait(lock, stop, [this] { return finished_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable_any changed_;
  bool taken_ = false;
  bool finished_ = false;
};

/// Ends the turn when the last copy of the socket's handler goes, whether or not the handler ever ran.
struct TurnEnding {
  explicit TurnEnding(std::shared_ptr<RelayTurn> turn) : turn(std::move(turn)) {}
  TurnEnding(const TurnEnding&) = delete;
  TurnEnding& operator=(const TurnEnding&) = delete;
  ~TurnEnding() { turn->finish(); }
  std::shared_ptr<RelayTurn> turn;
};

net::Response relay_to_master(const std::shared_ptr<RelayTurn>& turn,
                              const std::shared_ptr<MasterClient>& master, const std::string& upstream_url,
                              const std::string& path, const net::Request& request) {
  if (!turn->take()) return net::Response::text(404, "Not found");
  if (request.path != path || !net::is_websocket_upgrade(request)) {
    log::warn("camera relay handshake failed: {} {} is not the camera's socket", request.method,
              request.path);
    turn->finish();
    return request.path != path ? net::Response::text(404, "Not found") : net::websocket_upgrade_refusal();
  }
  auto ending = std::make_shared<TurnEnding>(turn);
  return net::Response{.websocket = [ending, master, upstream_url](net::WebSocket& viewer) {
    auto upstream = master->open_camera_socket(upstream_url);
    if (!upstream) {
      log::warn("camera relay could not reach the master: {}", upstream.error().message);
      return;
    }
    relay_messages(viewer, **upstream);
  }};
}

}  // namespace

Result<u16> start_camera_relay(const std::shared_ptr<MasterClient>& master, std::string upstream_url,
                               std::string path, net::Duration wait_for_viewer) {
  auto turn = std::make_shared<RelayTurn>();
  net::ServerOptions options;
  options.address = "127.0.0.1";
  options.port = 0;
  options.max_connections = 4;
  options.max_connections_per_peer = 4;
  options.max_body_bytes = 0;
  auto server = TRY(net::Server::start(options, [turn, master, upstream_url = std::move(upstream_url),
                                                 path = std::move(path)](const net::Request& request) {
    return relay_to_master(turn, master, upstream_url, path, request);
  }));
  const auto port = server->port();
  std::thread([turn, server = std::move(server), stop = master->abort_token(), wait_for_viewer]() mutable {
    turn->wait(stop, wait_for_viewer);
    server.reset();
  }).detach();
  return port;
}

}  // namespace tessaron::lan
