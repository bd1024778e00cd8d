#pragma once

#include "lan/master/hub.h"
#include "net/websocket.h"

namespace tessaron::lan {

/// How much of the log is read, and held, for one device at a time.
inline constexpr i64 events_per_page = 500;

struct StreamPeer {
  std::string device_id;  ///< As its token proved it, whatever its hello says.
  DeviceRole role;        ///< As the device's row said when its token was checked.
  std::string address;
};

/// Serves one device's stream to its end: reads its hello, answers with the master's, sends the events that
/// it missed and then everything as it happens. A device that falls far behind is hung up on, and catches up
/// from the log when it comes back.
void run_event_stream(Hub& hub, net::WebSocket& socket, const StreamPeer& peer, std::stop_token stopping);

}  // namespace tessaron::lan
