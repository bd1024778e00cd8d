#pragma once

#include <deque>

#include "lan/master/hub.h"
#include "model/stream.h"

namespace tessaron::lan {

/// What one device's stream has yet to send. Publishers only ever drop things off here, and it holds a
/// bounded amount, so a device that stops reading holds up nobody.
class StreamQueue {
 public:
  struct Pending {
    std::vector<SharedEvent> events;
    std::deque<MasterFrame> signals;  ///< Only the latest: an old focus or scroll position is of no use.
    std::size_t lost_events = 0;
  };

  /// Listens from now on. `wake` is called on the publisher's thread and must not wait.
  StreamQueue(Hub& hub, std::string device_id, std::function<void()> wake);

  Pending take();

  /// From now on each event's frame for this role is written as the event is dropped off, on the
  /// publisher's thread, which is running already: not by the first of the streams woken at once, with the
  /// others of the role waiting for it.
  void write_frames_for(DeviceRole role) { role_ = static_cast<int>(role); }

  bool is_device_revoked() const { return revoked_; }

 private:
  void add_events(std::span<const SharedEvent> events);
  void add_update_request(const UpdateRequest& request);
  void add_signal(MasterFrame signal);

  const std::string device_id_;
  const std::function<void()> wake_;
  std::atomic<bool> revoked_ = false;
  std::atomic<int> role_ = -1;  ///< Of `write_frames_for`, none before.
  std::mutex mutex_;
  Pending pending_;
  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace tessaron::lan
