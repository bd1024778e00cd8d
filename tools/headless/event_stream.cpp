/*
 * `add` and `close` set a flag under the mutex and wake `send_to`, which writes on its caller's
 * thread without holding that mutex.
 */
#include "event_stream.h"

namespace tessaron::headless {

void EventStream::add(std::string message) {
  if (!backlog_.add(std::move(message))) return;
  const std::lock_guard lock(mutex_);
  has_news_ = true;
  changed_.notify_one();
}

void EventStream::close() {
  const std::lock_guard lock(mutex_);
  closed_ = true;
  changed_.notify_one();
}

Result<> EventStream::send_to(net::BodyStream& body) {
  for (bool open = true; open;) {
    std::unique_lock lock(mutex_);
    open = changed_.wait(lock, body.stop_token(), [this] { return has_news_ || closed_; }) && !closed_;
    // Cleared before the backlog is taken, so that a message added in between sets it again and
    // causes another round.
    has_news_ = false;
    lock.unlock();

    std::string text;
    for (const auto& message : backlog_.take_all()) text += "data: " + message + "\n\n";
    if (!text.empty()) TRY(body.write(text));
  }
  return {};
}

}  // namespace tessaron::headless
