// tessaron-restreamer: relays the venue's cameras to the application's web views.
//
//   tessaron-restreamer -config restreamer.yaml
//
// It serves on the address that the file names (127.0.0.1:11984 unless it says otherwise) and ends when its
// standard input closes, so that it never outlives the application that started it.

#include <unistd.h>

#include <cstdio>
#include <thread>

#include "base/log.h"
#include "net/server.h"
#include "restreamer/api.h"
#include "restreamer/pull.h"

using namespace tessaron;

namespace {

/// Returns when standard input reaches its end or fails: the application has gone.
void wait_for_stdin_to_close() {
  std::array<char, 256> discarded{};
  while (true) {
    const auto got = read(STDIN_FILENO, discarded.data(), discarded.size());
    if (got == 0 || (got < 0 && errno != EINTR)) return;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || std::string_view(argv[1]) != "-config") {
    std::fputs("usage: tessaron-restreamer -config FILE\n", stderr);
    return 2;
  }
  const auto config = restreamer::read_config(argv[2]);
  if (!config) {
    log::error("restreamer: {}", config.error().message);
    return 1;
  }
  restreamer::route_libav_log();

  auto api = std::make_unique<restreamer::Api>(*config);
  net::ServerOptions options;
  options.address = config->host;
  options.port = config->port;
  options.max_body_bytes = 64 << 10;
  options.max_connections = 256;
  options.max_connections_per_peer = 256;
  // A viewer's socket stays open as long as the picture plays.
  options.idle_timeout = std::chrono::minutes(2);
  auto server =
      net::Server::start(options, [&api](const net::Request& request) { return api->handle(request); });
  if (!server) {
    log::error("restreamer: cannot listen on {}:{}: {}", config->host, config->port, server.error().message);
    return 1;
  }
  log::info("restreamer listening on {}:{}", config->host, (*server)->port());
  wait_for_stdin_to_close();
  log::info("restreamer: standard input closed, ending");
  // The viewers' sockets and the pulls end with the server and the streams; a camera that hangs in a read
  // is not waited for.
  std::fflush(nullptr);
  _exit(0);
}
