#include "lan/master/camera_relay.h"

#include "base/log.h"
#include "lan/socket_relay.h"

namespace tessaron::lan {
namespace {

using namespace std::chrono_literals;

/// The restreamer is on this machine or the venue's network: one that has not answered by then will not.
constexpr auto connect_timeout = 5s;

}  // namespace

std::string restreamer_socket_url(const std::string& base_url, const std::string& key) {
  auto url = base_url;
  if (const auto scheme = url.find("http"); scheme != url.npos) url.replace(scheme, 4, "ws");
  return url + "/api/ws?src=" + net::percent_encode(key);
}

void camera_socket_relay(net::WebSocket& device, const std::string& base_url, const std::string& key,
                         std::stop_token stopping) {
  auto restreamer = net::WebSocket::connect(restreamer_socket_url(base_url, key), {},
                                            net::Trust::system_roots(), connect_timeout, stopping);
  if (!restreamer) {
    // The device's socket is closed when this returns, which tells it as much as it needs.
    log::warn("could not reach the restreamer for {}: {}", key, restreamer.error().message);
    return;
  }
  relay_messages(device, **restreamer, {.viewer_sends_binary = false});
}

}  // namespace tessaron::lan
