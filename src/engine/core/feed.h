#pragma once

#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <span>

#include "base/log.h"

namespace tessaron::engine {

/// Listens for as long as it lives. Once it is gone, its listener is not running and never will again.
using Subscription = std::shared_ptr<void>;

/// Tells the rest of the process what just happened. Any thread may use it, and a subscription may outlive
/// it.
template <class Item>
class Feed {
 public:
  using Listener = std::function<void(const Item&)>;
  /// Hears what was published together at once, such as the events of one commit.
  using BatchListener = std::function<void(std::span<const Item>)>;

  /// The listener hears what is published from now on, in order, on the publisher's thread and under its
  /// locks. It must only hand the item on: never wait, call the engine or end a subscription.
  [[nodiscard]] Subscription subscribe(Listener listener) {
    return subscribe_batches([listener = std::move(listener)](std::span<const Item> items) {
      for (const auto& item : items) listener(item);
    });
  }

  /// The same, with each batch in one call.
  [[nodiscard]] Subscription subscribe_batches(BatchListener listener) {
    const std::lock_guard lock(audience_->mutex);
    const auto seat = audience_->listeners.insert(audience_->listeners.end(), std::move(listener));
    return Subscription(&*seat, [audience = audience_, seat](void*) {
      const std::lock_guard lock(audience->mutex);
      audience->listeners.erase(seat);
    });
  }

  /// Whether anything listens now. One that subscribes after the answer hears only what follows.
  bool heard() const {
    const std::lock_guard lock(audience_->mutex);
    return !audience_->listeners.empty();
  }

  void publish(const Item& item) { publish_all({&item, 1}); }

  void publish_all(std::span<const Item> items) {
    if (items.empty()) return;
    const std::lock_guard lock(audience_->mutex);
    for (const auto& listener : audience_->listeners) {
      // What is published has happened, so a broken listener must not make it look failed.
      try {
        listener(items);
      } catch (const std::exception& fault) {
        log::error("a listener failed: {}", fault.what());
      }
    }
  }

 private:
  struct Audience {
    std::mutex mutex;
    std::list<BatchListener> listeners;
  };

  std::shared_ptr<Audience> audience_ = std::make_shared<Audience>();
};

}  // namespace tessaron::engine
