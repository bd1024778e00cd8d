#pragma once

#include "engine/admin/pairing.h"
#include "lan/master/connections.h"
#include "lan/master/display_relay.h"

namespace tessaron::lan {

/// Where the master's own commands and its devices' requests meet. It outlives every restart of the server,
/// and all of it but the engine is forgotten when the master stops.
struct Hub {
  engine::Engine& engine;
  engine::Pairing pairing{engine};
  Connections connections{engine.clock()};
  DisplayRelay displays;
};

}  // namespace tessaron::lan
