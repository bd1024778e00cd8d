#pragma once

#include <arpa/inet.h>
#include <poll.h>

#include "base/encoding.h"
#include "hardware/descriptor.h"
#include "support/support.h"

namespace tessaron::test {

/// A receipt printer on loopback that takes one job at a time. Once destroyed, it refuses connections.
class LoopbackPrinter {
 public:
  LoopbackPrinter() {
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    EXPECT_EQ(::bind(listener_.number(), reinterpret_cast<sockaddr*>(&address), size), 0);
    ::listen(listener_.number(), 4);
    ::getsockname(listener_.number(), reinterpret_cast<sockaddr*>(&address), &size);
    port = ntohs(address.sin_port);
  }

  /// Everything that the next connection sends after it was answered `reply`, in hex; "(nothing)" when nobody
  /// connected within `wait`.
  std::string next_job(std::string_view reply = "", hardware::Timeout wait = std::chrono::seconds(10)) const {
    pollfd waiting{.fd = listener_.number(), .events = POLLIN, .revents = 0};
    if (::poll(&waiting, 1, static_cast<int>(wait.count())) != 1) return "(nothing)";
    const hardware::Descriptor connection(::accept4(listener_.number(), nullptr, nullptr, SOCK_NONBLOCK));
    if (connection.number() < 0) return "(nothing)";
    must(connection.write_all(reply, std::chrono::seconds(10)));
    std::string job;
    while (const auto piece = connection.read_some(4096, std::chrono::seconds(10))) job += *piece;
    return hex(job);
  }

  u16 port = 0;

 private:
  hardware::Descriptor listener_{::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0)};
};

}  // namespace tessaron::test
