#pragma once

#include <condition_variable>

#include "app/event_backlog.h"
#include "net/server.h"

namespace tessaron::headless {

/// The events on their way to one client, as server-sent events. A slow client holds up nobody.
class EventStream {
 public:
  void add(std::string message);

  /// Ends the stream once what was added has been sent.
  void close();

  /// Sends until the stream is closed, the client has gone or the server stops.
  Result<> send_to(net::BodyStream& body);

 private:
  app::EventBacklog backlog_;
  std::mutex mutex_;
  std::condition_variable_any changed_;
  bool has_news_ = false;
  bool closed_ = false;
};

}  // namespace tessaron::headless
