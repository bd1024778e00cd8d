/*
 * Finds the local address that the system would use towards a host: it resolves the name, connects
 * a datagram socket to each result in turn and reads back the address the socket was given. The
 * first result that works is returned.
 */
#include "net/local_address.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <memory>

namespace tessaron::net {

std::optional<std::string> local_address_towards(const std::string& host, u16 port) {
  // Naming one socket type keeps the resolver from listing each address once per type.
  const addrinfo hints{.ai_family = AF_UNSPEC, .ai_socktype = SOCK_DGRAM};
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return std::nullopt;
  const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> addresses(found, ::freeaddrinfo);

  for (const auto* address = found; address; address = address->ai_next) {
    const int socket = ::socket(address->ai_family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socket < 0) continue;
    sockaddr_storage local{};
    socklen_t length = sizeof local;
    // Connecting makes the kernel choose route and source address; getsockname then reads that
    // choice. A failure of either moves on to the next result.
    const bool routed = ::connect(socket, address->ai_addr, address->ai_addrlen) == 0 &&
                        ::getsockname(socket, reinterpret_cast<sockaddr*>(&local), &length) == 0;
    ::close(socket);
    if (!routed) continue;

    // Sized for the longest IPv6 text, so IPv4 fits as well.
    std::array<char, INET6_ADDRSTRLEN> text{};
    const void* bytes =
        local.ss_family == AF_INET6
            ? static_cast<const void*>(&reinterpret_cast<const sockaddr_in6*>(&local)->sin6_addr)
            : static_cast<const void*>(&reinterpret_cast<const sockaddr_in*>(&local)->sin_addr);
    if (::inet_ntop(local.ss_family, bytes, text.data(), text.size())) return std::string(text.data());
  }
  return std::nullopt;
}

}  // namespace tessaron::net
