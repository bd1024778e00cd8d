#pragma once

#include <memory>
#include <string>

#include "lan/replica/master_client.h"

namespace tessaron::lan {

/// Where the web view watches a camera that the master relays over TLS: the web view cannot trust the
/// master's own certificate and never holds the device token, so this device opens a port on the loopback
/// interface for the web view's one socket and carries it to the master's socket at `upstream_url`, which
/// its ticket admits, through the master client's pinned trust. Only a WebSocket on `path` is served, once;
/// anything else that comes first ends the relay, and so does nobody coming within `wait_for_viewer`: the
/// web view connects as soon as it has the address, and one that has not by then has given up. Answers the
/// port.
Result<u16> start_camera_relay(const std::shared_ptr<MasterClient>& master, std::string upstream_url,
                               std::string path, net::Duration wait_for_viewer = std::chrono::seconds(30));

}  // namespace tessaron::lan
