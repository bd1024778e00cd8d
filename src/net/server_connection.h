#pragma once

#include "net/server.h"
#include "net/transport.h"

namespace tessaron::net {

/// What a connection tells its server of itself, so that the server can keep room for known clients.
class ConnectionSlot {
 public:
  /// The connection has what it waited for from its client and works on a request now. False when the
  /// server has already given its room to a newer connection, which ends this one.
  virtual bool start_work() = 0;
  /// It waits for its client again: for a request, or for the rest of one.
  virtual void wait_for_client() = 0;
  /// A request has shown that the client is one that the server knows.
  virtual void know_client() = 0;

 protected:
  ~ConnectionSlot() = default;
};

/// Answers the requests of one accepted connection until it ends or `stop` is signalled.
void serve_connection(Transport& transport, const asio::ip::tcp::endpoint& peer, const ServerOptions& options,
                      const Server::Handler& handler, std::stop_token stop, ConnectionSlot& slot);

}  // namespace tessaron::net
