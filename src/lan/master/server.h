#pragma once

#include "lan/identity.h"
#include "lan/master/hub.h"
#include "net/http.h"

namespace tessaron::lan {

/// What the master grants a connection before it shows a device's token: a guest on the venue's network may
/// hold many, and none may keep the paired devices out. Each has a few seconds for its TLS handshake and as
/// many for its request's head, and only so many of them may wait for a client, in all and from one address;
/// past that the one that has waited longest gives way. Those that have sent nothing yet wait apart, many
/// more of them, at the cost of a descriptor each. Tests make them small.
struct ConnectionBounds {
  net::Duration handshake = std::chrono::seconds(5);
  net::Duration head = std::chrono::seconds(5);
  std::size_t waiting_strangers = 128;
  std::size_t waiting_strangers_per_address = 32;
  std::size_t silent = 4096;
  std::size_t silent_per_address = 1024;
};

/// The master's /v1 API over TLS, on every IPv4 interface; or the assistant door, plain HTTP on 127.0.0.1
/// with nothing but pairing and the assistant endpoint. Destroying it closes the event streams, gives
/// requests under way three seconds, and frees the port.
class LanServer {
 public:
  /// Port 0 takes a free one. The hub has to outlive the server.
  static Result<std::unique_ptr<LanServer>> start(Hub& hub, u16 port, const LanIdentity& identity,
                                                  const ConnectionBounds& bounds = {});
  static Result<std::unique_ptr<LanServer>> start_assistant_door(Hub& hub, u16 port,
                                                                 const ConnectionBounds& bounds = {});
  ~LanServer();

  u16 port() const;

 private:
  struct State;

  explicit LanServer(std::unique_ptr<State> state);

  std::unique_ptr<State> state_;
};

}  // namespace tessaron::lan
