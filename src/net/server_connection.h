#pragma once

#include "net/server.h"
#include "net/transport.h"

namespace tessaron::net {

/// Answers the requests of one accepted connection until it ends or `stop` is signalled.
void serve_connection(Transport& transport, const asio::ip::tcp::endpoint& peer, const ServerOptions& options,
                      const Server::Handler& handler, std::stop_token stop);

}  // namespace tessaron::net
