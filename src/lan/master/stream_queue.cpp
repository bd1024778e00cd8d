/*
 * Gathers what the hub's feeds publish and keeps it until `take` hands it all over at once. Events
 * and signals arrive on the publishers' threads and share one mutex with `take`, but each kind has
 * its own bound. After each batch or signal the wake callback runs.
 */
#include "lan/master/stream_queue.h"

#include "json/json.h"
#include "model/device.h"

namespace tessaron::lan {
namespace {

constexpr std::size_t max_events = 1024;
constexpr std::size_t max_signals = 128;

}  // namespace

// The subscriptions are the class's last member, so the mutex and the pending lists exist before a
// callback can arrive.
StreamQueue::StreamQueue(Hub& hub, std::string device_id, std::function<void()> wake)
    : device_id_(std::move(device_id)),
      wake_(std::move(wake)),
      subscriptions_{
          hub.streamed_events.feed().subscribe_batches(
              [this](std::span<const SharedEvent> events) { add_events(events); }),
          hub.displays.focus_feed().subscribe([this](const DisplayFocus& focus) { add_signal(focus); }),
          hub.displays.scroll_feed().subscribe([this](const DisplayScroll& scroll) { add_signal(scroll); }),
          hub.update_requests.subscribe(
              [this](const UpdateRequest& request) { add_update_request(request); }),
      } {}

StreamQueue::Pending StreamQueue::take() {
  const std::lock_guard lock(mutex_);
  return std::exchange(pending_, {});
}

/// The stream is woken once for all of them.
void StreamQueue::add_events(std::span<const SharedEvent> events) {
  // Written before the lock is taken, so that `take` does not wait for it. A negative role means
  // none is set yet.
  if (const auto role = role_.load(); role >= 0) {
    for (const auto& event : events) (void)event->frame(static_cast<DeviceRole>(role));
  }
  const std::lock_guard lock(mutex_);
  for (const auto& event : events) {
    // Looked at before the bound, so a revocation counts even when its event is lost.
    if (event->event().type == device_revoked_type) {
      const auto revoked = json::from_value<DeviceIdentityPayload>(event->event().payload);
      if (revoked && revoked->device_id == device_id_) revoked_ = true;
    }
    // With 1023 events waiting, a batch of three adds one and raises `lost_events` by two.
    if (pending_.events.size() < max_events) {
      pending_.events.push_back(event);
    } else {
      ++pending_.lost_events;
    }
  }
  wake_();
}

/// A request for every device reaches this one under its own id, so that it reads the same as one meant
/// for it alone.
void StreamQueue::add_update_request(const UpdateRequest& request) {
  if (request.device_id && *request.device_id != device_id_) return;
  add_signal(UpdateRequest{.device_id = device_id_, .version = request.version});
}

void StreamQueue::add_signal(MasterFrame signal) {
  const std::lock_guard lock(mutex_);
  if (pending_.signals.size() == max_signals) pending_.signals.pop_front();
  pending_.signals.push_back(std::move(signal));
  // Called with the mutex held, so the callback must not call `take` itself.
  wake_();
}

}  // namespace tessaron::lan
