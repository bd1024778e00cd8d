#pragma once

#include "base/files.h"
#include "engine/admin/pairing.h"
#include "lan/master/camera_registry.h"
#include "lan/master/connections.h"
#include "lan/master/display_relay.h"
#include "lan/master/streamed_events.h"
#include "model/update_request.h"

namespace tessaron::lan {

/// Where the master's own commands and its devices' requests meet. It outlives every restart of the server,
/// and all of it but the engine is forgotten when the master stops.
struct Hub {
  engine::Engine& engine;
  /// The engine's events as the streams send them.
  StreamedEvents streamed_events{engine};
  /// The folder of kiosk films that GET /v1/media serves; none serves no film.
  std::optional<fs::path> film_store;
  engine::Pairing pairing{engine};
  Connections connections{engine.clock()};
  DisplayRelay displays;
  /// The master's asks to update, for whichever streams are open at that moment; nothing is kept for later.
  engine::Feed<UpdateRequest> update_requests;
  FrameCache frames;
  LiveStreams live_streams;
};

}  // namespace tessaron::lan
