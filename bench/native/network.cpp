#include "network.h"

#include <thread>

#include "base/ids.h"
#include "base/text.h"

namespace tessaron::bench {

using namespace std::chrono_literals;

u16 lan_port() {
  static const u16 port = [] {
    const char* chosen = std::getenv("TESSARON_BENCH_PORT");
    const auto parsed = chosen ? parse_unsigned(chosen) : std::nullopt;
    return parsed && *parsed > 0 && *parsed <= 65535 ? static_cast<u16>(*parsed) : u16{17355};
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
