#pragma once

#include <array>
#include <memory>
#include <mutex>

#include "engine/core/engine.h"
#include "model/device_role.h"

namespace tessaron::lan {

/// An event as the streams send it, one for all of them: its frame is written once for each role of device
/// that is sent it, by whichever stream needs it first, and the others send the same text.
class StreamedEvent {
 public:
  explicit StreamedEvent(Event event) : event_(std::move(event)) {}

  StreamedEvent(const StreamedEvent&) = delete;
  StreamedEvent& operator=(const StreamedEvent&) = delete;

  const Event& event() const { return event_; }

  /// The event's frame, redacted as a device of this role is sent it. Any thread may ask.
  const std::string& frame(DeviceRole role) const;

 private:
  struct Written {
    std::once_flag once;
    std::string text;
  };

  /// The agent is the last of the roles.
  static constexpr std::size_t role_count = static_cast<std::size_t>(DeviceRole::Agent) + 1;

  Event event_;
  mutable std::array<Written, role_count> frames_;  ///< By role.
};

using SharedEvent = std::shared_ptr<const StreamedEvent>;

/// Hands each committed event on to the streams once, shared, in the order that the engine publishes them.
class StreamedEvents {
 public:
  explicit StreamedEvents(engine::Engine& engine);

  /// It is listened to where it stands.
  StreamedEvents(const StreamedEvents&) = delete;
  StreamedEvents& operator=(const StreamedEvents&) = delete;

  /// Heard as the engine's own feed is: on the publisher's thread, and never to wait.
  engine::Feed<SharedEvent>& feed() { return feed_; }

 private:
  engine::Feed<SharedEvent> feed_;
  engine::Subscription subscription_;
};

}  // namespace tessaron::lan
