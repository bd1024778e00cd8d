#pragma once
// What the fuzzers share whose readers talk to a peer: a process that stays quiet, and a listener on the
// loopback.

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>

#include <cstdlib>

#include "base/log.h"
#include "base/types.h"

namespace tessaron::fuzz {

/// Logs errors alone, and lets a peer that hangs up end its own connection rather than the fuzzer. Once, at
/// the first input.
inline void quietly() {
  static const bool once = [] {
    log::set_level(log::Level::Error);
    signal(SIGPIPE, SIG_IGN);
    return true;
  }();
  (void)once;
}

/// A socket listening on the loopback at a port that the system chose, which goes to `port`. A fuzzer cannot
/// go on without one.
inline int loopback_listener(u16& port) {
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{
      .sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
  socklen_t size = sizeof address;
  if (::bind(listener, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(listener, 1) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
    std::abort();
  port = ntohs(address.sin_port);
  return listener;
}

}  // namespace tessaron::fuzz
