/*
 * Chooses the port on which the bench's master listens and drives network settings and pairing
 * through `Device::invoke`. `switch_network` gives the master the port from `lan_port`, and `join`
 * builds its URL from the same port, so the two meet without passing it around. A code from
 * `pairing_code` is what `join` hands to the new terminal.
 */
#include "network.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "base/ids.h"
#include "base/text.h"

namespace tessaron::bench {

using namespace std::chrono_literals;

// Binding is the test: the probe tries `preferred`, then port 0, for which the system picks a port
// that `getsockname` reads back. If there is no socket, or both tries fail, the answer is
// `preferred`.
u16 free_port(u16 preferred) {
  const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  if (probe < 0) return preferred;
  const int on = 1;
  ::setsockopt(probe, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  address.sin_port = htons(preferred);
  auto* named = reinterpret_cast<sockaddr*>(&address);
  socklen_t length = sizeof address;
  if (::bind(probe, named, length) != 0) {
    address.sin_port = 0;
    if (::bind(probe, named, length) != 0 || ::getsockname(probe, named, &length) != 0) address.sin_port = 0;
  }
  ::close(probe);
  return address.sin_port == 0 ? preferred : ntohs(address.sin_port);
}

u16 lan_port() {
  static const u16 port = [] {
    const char* chosen = std::getenv("TESSARON_BENCH_PORT");
    const auto parsed = chosen ? parse_unsigned(chosen) : std::nullopt;
    // A setting of 0 or 70000 is passed over, and the variable is then overwritten with the port
    // found.
    if (parsed && *parsed > 0 && *parsed <= 65535) return static_cast<u16>(*parsed);
    // The kiosks, run as processes of this program, are told the same port.
    const u16 free = free_port(17355);
    ::setenv("TESSARON_BENCH_PORT", std::to_string(free).c_str(), 1);
    return free;
  }();
  return port;
}

void switch_network(Device& master, const Till& till, bool on) {
  master.invoke(
      "set_lan_settings",
      {{"enabled", on}, {"advertise", false}, {"port", lan_port()}, {"actorStaffId", till.staff_id()}});
}

void join(Device& terminal, std::string_view code) {
  terminal.invoke("setup_replica", {{"masterUrl", fmt::format("https://127.0.0.1:{}", lan_port())},
                                    {"code", code},
                                    {"deviceName", new_id()},
                                    {"role", "terminal"}});
  // `get_register` is invoked only once the status is `live`; while it gives null, the wait goes
  // on.
  while (terminal.invoke("lan_status").string_or() != "live" || terminal.invoke("get_register").is_null())
    std::this_thread::sleep_for(20ms);
}

std::string pairing_code(Device& master, const Till& till) {
  return master.invoke("generate_pairing_code", {{"actorStaffId", till.staff_id()}})["code"].string_or();
}

void join(Device& terminal, Device& master, const Till& till) {
  join(terminal, pairing_code(master, till));
}

}  // namespace tessaron::bench
