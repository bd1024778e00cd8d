/*
 * Queues event texts until they are collected: `add` reports when the queue stops being empty, so
 * one wake-up serves everything up to the next `take_all`.
 */
#include "app/event_backlog.h"

#include "app/shell.h"

namespace tessaron::app {

bool EventBacklog::add(std::string message) {
  const std::lock_guard lock(mutex_);
  if (messages_.size() == capacity) {
    messages_.pop_front();
    dropped_ = true;
  }
  messages_.push_back(std::move(message));
  return messages_.size() == 1;
}

std::deque<std::string> EventBacklog::take_all() {
  const std::lock_guard lock(mutex_);
  // The notice goes first, where the dropped messages would have stood.
  if (std::exchange(dropped_, false)) messages_.push_front(event_message(log_event_name, "null"));
  return std::exchange(messages_, {});
}

}  // namespace tessaron::app
