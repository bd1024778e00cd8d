/*
 * Relays TCP connections on loopback so that a test can break the link between two processes. One
 * thread accepts connections and gives each its own thread, which connects to the far port and
 * copies bytes both ways. These threads share two atomic flags with the test, and look at them
 * about every 20 ms when traffic is quiet.
 */
#include "simulation/cable.h"

#include <arpa/inet.h>
#include <netinet/tcp.h>
#include <poll.h>

namespace tessaron::test {
namespace {

using hardware::Descriptor;
using namespace std::chrono_literals;

Descriptor new_socket() {
  Descriptor socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  const int on = 1;
  ::setsockopt(socket.number(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  return socket;
}

sockaddr_in loopback(u16 port) {
  return {.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
}

u16 listen_anywhere(const Descriptor& socket) {
  auto address = loopback(0);
  socklen_t size = sizeof address;
  ::bind(socket.number(), reinterpret_cast<sockaddr*>(&address), size);
  ::listen(socket.number(), 16);
  ::getsockname(socket.number(), reinterpret_cast<sockaddr*>(&address), &size);
  return ntohs(address.sin_port);
}

// False means that either side has ended or failed, which ends the connection. Reading waits for
// nothing, as the caller has already polled.
bool pass_on(const Descriptor& from, const Descriptor& to) {
  const auto bytes = from.read_some(64 * 1024, 0ms);
  return bytes && to.write_all(*bytes, 10s);
}

}  // namespace

// Members are initialised in the order they are declared: the listener before the port read from
// it, and the thread last, when all it uses exists.
Cable::Cable(u16 far_port) : far_port_(far_port), listener_(new_socket()), port_(listen_anywhere(listener_)) {
  accepting_ = std::jthread([this](std::stop_token stop) {
    // Leaving this thread destroys the list, which asks each connection to stop and joins it.
    std::list<std::jthread> connections;
    while (!stop.stop_requested()) {
      pollfd waiting{listener_.number(), POLLIN, 0};
      if (::poll(&waiting, 1, 20) <= 0) continue;
      Descriptor near(::accept4(listener_.number(), nullptr, nullptr, SOCK_CLOEXEC));
      connections.emplace_back([this](std::stop_token ending, Descriptor socket) { carry(socket, ending); },
                               std::move(near));
    }
  });
}

void Cable::carry(const Descriptor& near, const std::stop_token& stop) {
  const auto far = new_socket();
  const auto address = loopback(far_port_);
  if (::connect(far.number(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return;
  while (whole_ && !stop.stop_requested()) {
    pollfd ends[] = {{near.number(), POLLIN, 0}, {far.number(), POLLIN, 0}};
    ::poll(ends, 2, 20);
    // exchange() clears the request, so one call cuts once. The answer is still unread here and is
    // never passed on.
    if (ends[1].revents && loses_answer_.exchange(false)) cut();
    if (!whole_ || !pass_on(near, far) || (ends[1].revents && !pass_on(far, near))) return;
  }
}

}  // namespace tessaron::test
