#pragma once

#include <stop_token>
#include <string>

#include "net/websocket.h"

namespace tessaron::lan {

/// The restreamer's media socket for a camera: the base URL's first "http" made "ws", then "/api/ws?src="
/// and the key, escaped as one query value.
std::string restreamer_socket_url(const std::string& base_url, const std::string& key);

/// Carries one device's live view of a camera from the restreamer, until either side stops or the server
/// does. Media and text go to the device as they come; of the device's messages only text goes on. Each
/// direction holds at most the message in hand, so a device that stops reading holds back only its own
/// view. A restreamer out of reach is logged and ends the device's socket at once.
void camera_socket_relay(net::WebSocket& device, const std::string& base_url, const std::string& key,
                         std::stop_token stopping);

}  // namespace tessaron::lan
