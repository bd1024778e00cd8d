#pragma once

#include "net/websocket.h"

namespace tessaron::lan {

struct RelayRules {
  /// Whether the viewer's binary messages go on to the source; its text always does.
  bool viewer_sends_binary = true;
};

/// Carries the messages between a viewer's socket and the socket of what it watches, both ways and as they
/// come, until either side closes, fails or is stopped. Each direction holds at most the message in hand, so
/// a viewer that stops reading holds back only its own view. Returns on the calling thread.
void relay_messages(net::WebSocket& viewer, net::WebSocket& source, RelayRules rules = {});

}  // namespace tessaron::lan
