#pragma once

#include <optional>
#include <string>

#include "base/types.h"

namespace tessaron::net {

/// The address of this computer on its route to `host`, found by connecting a datagram socket there, which
/// sends nothing. A host name is resolved first. None when there is no route or the name does not resolve.
std::optional<std::string> local_address_towards(const std::string& host, u16 port);

}  // namespace tessaron::net
