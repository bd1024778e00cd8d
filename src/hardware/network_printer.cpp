/*
 * Resolves a printer's host and port to one socket address, then connects to it over TCP within a
 * time limit. The two steps are separate calls, and the limit covers only the second: the name
 * lookup takes as long as the system's resolver does.
 */
#include "hardware/network_printer.h"

#include <netdb.h>

#include <cstring>

#include "base/files.h"
#include "base/scope_exit.h"

namespace tessaron::hardware {
namespace {

class NetworkLink final : public PrinterLink {
 public:
  NetworkLink(Descriptor socket, Timeout timeout) : socket_(std::move(socket)), timeout_(timeout) {}

  Result<> write(std::string_view bytes) override { return socket_.write_all(bytes, timeout_); }
  Result<std::string> read(std::size_t max_bytes) override { return socket_.read_some(max_bytes, timeout_); }

 private:
  Descriptor socket_;
  Timeout timeout_;
};

}  // namespace

Result<PrinterAddress> resolve_printer_address(const NetworkPrinter& printer) {
  const addrinfo wanted{.ai_flags = AI_NUMERICSERV, .ai_socktype = SOCK_STREAM};
  addrinfo* found = nullptr;
  if (const int error =
          getaddrinfo(printer.host.c_str(), std::to_string(printer.port).c_str(), &wanted, &found)) {
    return failed("cannot resolve {}: {}", printer.host, gai_strerror(error));
  }
  if (!found) return failed("{} resolved to no address", printer.host);
  const ScopeExit release([&] { freeaddrinfo(found); });

  // Takes the first IPv4 address, or the first of any family when there is none.
  const addrinfo* chosen = found;
  while (chosen && chosen->ai_family != AF_INET) chosen = chosen->ai_next;
  if (!chosen) chosen = found;
  PrinterAddress address{.size = chosen->ai_addrlen};
  // Copied out because the list is freed on return; sockaddr_storage has room for any family's
  // address.
  std::memcpy(&address.storage, chosen->ai_addr, chosen->ai_addrlen);
  return address;
}

OpenLink connect_network_printer(const PrinterAddress& address, Timeout timeout) {
  // Non-blocking, so that connect returns at once with EINPROGRESS and the wait below can be
  // bounded.
  Descriptor socket(::socket(address.storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (socket.number() < 0) return system_failure(errno);
  if (::connect(socket.number(), reinterpret_cast<const sockaddr*>(&address.storage), address.size) != 0 &&
      errno != EINPROGRESS) {
    return system_failure(errno);
  }
  TRY(socket.await_writable(timeout));
  // A writable socket only means that the attempt is over; SO_ERROR tells how it ended, with 0 for
  // connected.
  int error = 0;
  socklen_t size = sizeof error;
  ::getsockopt(socket.number(), SOL_SOCKET, SO_ERROR, &error, &size);
  if (error != 0) return system_failure(error);
  return std::make_unique<NetworkLink>(std::move(socket), timeout);
}

}  // namespace tessaron::hardware
