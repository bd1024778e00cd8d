// Each socket is used by one thread: the device's by the thread of its connection, the restreamer's by one
// of the relay's own. They hand each other one message at a time, and wake each other when they do.

#include "lan/master/camera_relay.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "base/log.h"

namespace tessaron::lan {
namespace {

using namespace std::chrono_literals;

/// The restreamer is on this machine or the venue's network: one that has not answered by then will not.
constexpr auto connect_timeout = 5s;
/// How long a side waits for a message before it looks again; the relay has no keep-alive of its own.
constexpr auto wait_slice = 30s;

class Relay {
 public:
  Relay(net::WebSocket& device, net::WebSocket& restreamer) : device_(device), restreamer_(restreamer) {}

  void run() {
    std::jthread restreamer_side([this] {
      serve({.socket = restreamer_, .inbox = to_restreamer_, .outbox = to_device_, .other = device_});
    });
    serve({.socket = device_,
           .inbox = to_device_,
           .outbox = to_restreamer_,
           .other = restreamer_,
           .takes_binary = false});
  }

 private:
  struct Side {
    net::WebSocket& socket;
    std::optional<net::WebSocketMessage>& inbox;   ///< To be sent on this socket.
    std::optional<net::WebSocketMessage>& outbox;  ///< Read from it, for the other.
    net::WebSocket& other;
    bool takes_binary = true;  ///< Whether its binary messages go on; a device sends only text.
  };

  void serve(const Side& side) {
    while (true) {
      std::optional<net::WebSocketMessage> sending;
      {
        std::unique_lock lock(mutex_);
        // With a message for the other side still in hand, this side reads nothing more until it is taken.
        changed_.wait(lock, [&] { return ended_ || side.inbox || !side.outbox; });
        if (ended_) return;
        sending = std::exchange(side.inbox, std::nullopt);
      }
      if (sending) {
        const auto sent =
            sending->is_text ? side.socket.send(sending->data) : side.socket.send_binary(sending->data);
        if (!sent) return end();
        poke(side.other);
        continue;
      }
      auto heard = side.socket.receive(wait_slice);
      if (!heard) return end();
      if (!*heard || (!(*heard)->is_text && !side.takes_binary)) continue;
      {
        const std::lock_guard lock(mutex_);
        side.outbox = *std::move(*heard);
      }
      poke(side.other);
    }
  }

  /// Has the other side look again: at its inbox, or at the room in its outbox.
  void poke(net::WebSocket& socket) {
    changed_.notify_all();
    socket.wake();
  }

  void end() {
    {
      const std::lock_guard lock(mutex_);
      ended_ = true;
    }
    changed_.notify_all();
    device_.wake();
    restreamer_.wake();
  }

  net::WebSocket& device_;
  net::WebSocket& restreamer_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<net::WebSocketMessage> to_device_;
  std::optional<net::WebSocketMessage> to_restreamer_;
  bool ended_ = false;
};

}  // namespace

std::string restreamer_socket_url(const std::string& base_url, const std::string& key) {
  auto url = base_url;
  if (const auto scheme = url.find("http"); scheme != url.npos) url.replace(scheme, 4, "ws");
  return url + "/api/ws?src=" + net::percent_encode(key);
}

void camera_socket_relay(net::WebSocket& device, const std::string& base_url, const std::string& key,
                         std::stop_token stopping) {
  auto restreamer = net::WebSocket::connect(restreamer_socket_url(base_url, key), {},
                                            net::Trust::system_roots(), connect_timeout, stopping);
  if (!restreamer) {
    // The device's socket is closed when this returns, which tells it as much as it needs.
    log::warn("could not reach the restreamer for {}: {}", key, restreamer.error().message);
    return;
  }
  Relay(device, **restreamer).run();
}

}  // namespace tessaron::lan
