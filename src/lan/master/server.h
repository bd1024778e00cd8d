#pragma once

#include "lan/identity.h"
#include "lan/master/hub.h"

namespace tessaron::lan {

/// The master's /v1 API over TLS, on every IPv4 interface; or the assistant door, plain HTTP on 127.0.0.1
/// with nothing but pairing and the assistant endpoint. Destroying it closes the event streams, gives
/// requests under way three seconds, and frees the port.
class LanServer {
 public:
  /// Port 0 takes a free one. The hub has to outlive the server.
  static Result<std::unique_ptr<LanServer>> start(Hub& hub, u16 port, const LanIdentity& identity);
  static Result<std::unique_ptr<LanServer>> start_assistant_door(Hub& hub, u16 port);
  ~LanServer();

  u16 port() const;

 private:
  struct State;

  explicit LanServer(std::unique_ptr<State> state);

  std::unique_ptr<State> state_;
};

}  // namespace tessaron::lan
