#pragma once

#include <memory>
#include <span>
#include <stop_token>

#include "net/http.h"
#include "net/tls.h"

namespace tessaron::net {

class Transport;

struct WebSocketMessage {
  std::string data;
  bool is_text = true;
};

/// An open WebSocket, used by one thread as a blocking stream. Pings are answered while it sends or waits.
class WebSocket {
 public:
  static constexpr std::size_t max_message_bytes = 16 << 20;

  /// Opens a "ws" or "wss" address. A refused upgrade fails with "HTTP error: <status>", and `refused_status`
  /// is set. `stop` ends the attempt, and later every wait on the socket.
  static Result<std::unique_ptr<WebSocket>> connect(const std::string& url, const Headers& headers,
                                                    const Trust& trust, Duration timeout,
                                                    std::stop_token stop = {}, int* refused_status = nullptr);

  /// Answers the upgrade request whose head is given. The server calls this.
  static Result<std::unique_ptr<WebSocket>> accept(Transport& transport, std::string_view request_head,
                                                   std::stop_token stop);

  ~WebSocket();

  /// Fails, and ends the connection, when the peer has not taken the text within `timeout`.
  Result<> send(std::string_view text, Duration timeout = std::chrono::seconds(15));

  /// Sends each text as a message of its own, all of them together in as few writes as they fit.
  Result<> send_all(std::span<const std::string_view> texts, Duration timeout = std::chrono::seconds(15));

  /// The same as a binary message.
  Result<> send_binary(std::string_view data, Duration timeout = std::chrono::seconds(15));

  /// The next message; none when `timeout` passes or `wake` is called. Fails once the connection has ended
  /// or a stop was asked for.
  Result<std::optional<WebSocketMessage>> receive(Duration timeout);

  /// Ends the current `receive`, or else the next one. Any thread may call it.
  void wake();

  /// Sends a close frame and waits briefly for the peer's.
  void close();

 private:
  struct State;

  explicit WebSocket(std::unique_ptr<State> state);

  std::unique_ptr<State> state_;
};

}  // namespace tessaron::net
