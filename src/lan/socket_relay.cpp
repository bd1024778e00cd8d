// Each socket is used by one thread: the viewer's by the thread that called, the source's by one of the
// relay's own. They hand each other one message at a time, and wake each other when they do.

#include "lan/socket_relay.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace tessaron::lan {
namespace {

using namespace std::chrono_literals;

/// How long a side waits for a message before it looks again; the relay has no keep-alive of its own.
constexpr auto wait_slice = 30s;

class Relay {
 public:
  Relay(net::WebSocket& viewer, net::WebSocket& source) : viewer_(viewer), source_(source) {}

  void run(RelayRules rules) {
    std::jthread source_side(
        [this] { serve({.socket = source_, .inbox = to_source_, .outbox = to_viewer_, .other = viewer_}); });
    serve({.socket = viewer_,
           .inbox = to_viewer_,
           .outbox = to_source_,
           .other = source_,
           .takes_binary = rules.viewer_sends_binary});
  }

 private:
  struct Side {
    net::WebSocket& socket;
    std::optional<net::WebSocketMessage>& inbox;   ///< To be sent on this socket.
    std::optional<net::WebSocketMessage>& outbox;  ///< Read from it, for the other.
    net::WebSocket& other;
    bool takes_binary = true;  ///< Whether its binary messages go on.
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
    viewer_.wake();
    source_.wake();
  }

  net::WebSocket& viewer_;
  net::WebSocket& source_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<net::WebSocketMessage> to_viewer_;
  std::optional<net::WebSocketMessage> to_source_;
  bool ended_ = false;
};

}  // namespace

void relay_messages(net::WebSocket& viewer, net::WebSocket& source, RelayRules rules) {
  Relay(viewer, source).run(rules);
}

}  // namespace tessaron::lan
