#pragma once

#include <functional>
#include <memory>

#include "net/http.h"
#include "net/tls.h"
#include "net/websocket.h"

namespace tessaron::net {

struct Request {
  std::string method;
  std::string path;        ///< As sent, not decoded.
  std::string query_text;  ///< As sent, for a handler that minds a repeated name.
  QueryParameters query;
  Headers headers;
  std::string body;
  std::string peer_host;
  u16 peer_port = 0;

  /// The empty text when there is none.
  std::string_view header(std::string_view lower_case_name) const;
  std::optional<std::string> cookie(std::string_view name) const;
};

/// The body of a response that is sent as it is made.
class BodyStream {
 public:
  /// Sends at once. Fails when the client has gone or has stopped reading.
  virtual Result<> write(std::string_view data) = 0;

  /// Signalled when the server stops. An endless stream has to watch it.
  virtual std::stop_token stop_token() const = 0;

 protected:
  ~BodyStream() = default;
};

struct Response {
  static Response json(int status, std::string body);
  static Response text(int status, std::string body);

  int status = 200;
  Headers headers;
  std::string body;

  /// Makes the body, after the headers have been sent, as the client takes it. If it fails, the client sees
  /// the response cut short.
  std::function<Result<>(BodyStream&)> stream;
  /// What `stream` writes in all, where that is known before it starts: the body then goes with its length
  /// rather than in chunks. Writing more fails, and so does ending short of it.
  std::optional<u64> stream_length;

  /// Takes the connection over as a WebSocket, which is closed when this returns.
  std::function<void(WebSocket&)> websocket;
};

/// Whether the request opens a WebSocket as RFC 6455 has it, for a handler that must know before it answers.
bool is_websocket_upgrade(const Request& request);

/// What the server answers a request for a WebSocket route that is no upgrade.
Response websocket_upgrade_refusal();

/// What the screen makes of a request, before its body is read.
struct Screening {
  Screening() = default;
  Screening(std::optional<Response> refusal) : refusal(std::move(refusal)) {}  // NOLINT: a refusal or none

  /// Answered in the handler's place.
  std::optional<Response> refusal;
  /// The request proved that it comes from a client that the server knows, such as a paired device. Its
  /// connection no longer counts as a stranger's for the rest of its life.
  bool known_client = false;
};

struct ServerOptions {
  std::string address = "127.0.0.1";
  u16 port = 0;  ///< 0 takes a free one.
  std::optional<TlsIdentity> tls;

  std::size_t max_body_bytes = 2 << 20;
  std::size_t max_connections = 512;
  std::size_t max_connections_per_peer = 128;
  /// Of the connections that wait for a request, or for its body, and that no request has yet shown to be a
  /// known client's: strangers, whose room is bounded apart so that a flood of them leaves room for the
  /// others. A new connection that finds no room takes that of the stranger that has waited longest, from
  /// the address that holds the most.
  std::size_t max_waiting_strangers = 512;
  std::size_t max_waiting_strangers_per_peer = 128;
  /// Of the connections that have not yet sent a byte, which wait apart at little cost, in all and from one
  /// address. Past that, the one that has waited longest is closed.
  std::size_t max_silent = 4096;
  std::size_t max_silent_per_peer = 1024;

  /// For the TLS handshake, and again for its first bytes.
  Duration handshake_timeout = std::chrono::seconds(5);
  /// For a request's head, from its first byte; for a connection's first request, from the start of the
  /// connection (after its handshake, where it has one).
  Duration head_timeout = std::chrono::seconds(5);
  /// For a request's body once its head has come, and for each write.
  Duration io_timeout = std::chrono::seconds(20);
  /// How long a connection may wait for its next request.
  Duration idle_timeout = std::chrono::minutes(2);
  /// How long requests under way may go on when the server stops.
  Duration stop_grace = std::chrono::seconds(3);

  /// Sees a request before its body is read, and may answer in the handler's place.
  std::function<Screening(const Request&)> screen;
};

/// An HTTP/1.1 server. Each connection has a thread of its own, so a handler may block and a slow client
/// holds up only itself. It serves until it is destroyed, which waits for the handlers.
class Server {
 public:
  using Handler = std::function<Response(const Request&)>;

  static Result<std::unique_ptr<Server>> start(ServerOptions options, Handler handler);
  ~Server();

  u16 port() const;

 private:
  struct State;

  explicit Server(std::unique_ptr<State> state);

  std::unique_ptr<State> state_;
};

}  // namespace tessaron::net
