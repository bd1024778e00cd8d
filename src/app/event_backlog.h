#pragma once

#include <deque>
#include <mutex>
#include <string>

namespace tessaron::app {

/// The event messages that the windows have not been given yet. When they fall too far behind, the oldest are
/// dropped and a null log event tells them so. Any thread may use it.
class EventBacklog {
 public:
  static constexpr std::size_t capacity = 1024;

  /// True when the backlog was empty: the caller then sees to it that `take_all` is called.
  bool add(std::string message);

  std::deque<std::string> take_all();

 private:
  std::mutex mutex_;
  std::deque<std::string> messages_;
  bool dropped_ = false;
};

}  // namespace tessaron::app
