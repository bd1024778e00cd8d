#include "lan/master/streamed_events.h"

#include "lan/master/redaction.h"
#include "model/stream.h"

namespace tessaron::lan {

const std::string& StreamedEvent::frame(DeviceRole role) const {
  auto& written = frames_.at(static_cast<std::size_t>(role));
  std::call_once(written.once, [&] {
    written.text = json::to_text(MasterFrame{EventFrame{redact_event_for_device(role, event_)}});
  });
  return written.text;
}

StreamedEvents::StreamedEvents(engine::Engine& engine)
    : subscription_(engine.events().subscribe_batches([this](std::span<const Event> events) {
        // Copied only for streams that are open: a master that no device follows made one for each event.
        if (!feed_.heard()) return;
        std::vector<SharedEvent> shared;
        shared.reserve(events.size());
        for (const auto& event : events) shared.push_back(std::make_shared<const StreamedEvent>(event));
        feed_.publish_all(shared);
      })) {}

}  // namespace tessaron::lan
