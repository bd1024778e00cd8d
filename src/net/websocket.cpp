/*
 * Runs a WebSocket over a `Transport`, for a client that dials out or a server that upgrades a
 * request. Nothing runs in the background: the loop turns only inside calls such as `send` and
 * `receive`, and the one read that `keep_reading` starts moves on during any of them. Its outcome
 * waits in `received` or `ended` until `receive` picks it up. Other threads reach in through
 * `wake` and the stop token.
 */
#include "net/websocket.h"

#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/stream.hpp>

#include "net/transport.h"

namespace tessaron::net {
namespace {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
using namespace std::chrono_literals;
using StopCallback = std::stop_callback<std::function<void()>>;

/// What a client owns that a server's socket borrows.
struct ClientSide {
  explicit ClientSide(const Trust& trust) : check(trust) {
    if (trust.kind != Trust::Kind::SystemRoots) {
      check.install(tls.native_handle());
      return;
    }
    tls.set_default_verify_paths();
    tls.set_verify_mode(asio::ssl::verify_peer);
  }

  // The order matters: members go in reverse, so the connection ends before the context, and the
  // context before the check that its callback points to.
  CertificateCheck check;
  asio::ssl::context tls{asio::ssl::context::tls_client};
  Transport transport;
};

}  // namespace

struct WebSocket::State {
  State(Transport& transport, std::stop_token stop)
      : transport(transport), stream(transport), stop(std::move(stop)) {
    stream.read_message_max(max_message_bytes);
    stream.auto_fragment(false);
  }

  ~State() {
    transport.close();
    // The pending read refers to this object and its buffer, so its handler has to run before they
    // go.
    transport.run_until(Deadline::max(), [&] { return !reading; });
  }

  /// Runs an operation whose completion takes only an error.
  Result<> complete(Duration timeout, auto start) {
    error_code error;
    transport.expires_after(timeout);
    transport.complete(error, [&](Transport::Completion done) {
      start([done = std::move(done)](error_code outcome, auto...) mutable { done(outcome, 0); });
    });
    if (error) return failed(error.message());
    return {};
  }

  Result<> write(std::string_view data, bool is_text, Duration timeout) {
    if (ended) return failed(*ended);
    // With a read under way, Beast also handles the peer's pings and close while the loop drives
    // this write.
    keep_reading();
    stream.text(is_text);
    return complete(timeout, [&](auto done) { stream.async_write(asio::buffer(data), std::move(done)); });
  }

  Result<> write_all(std::span<const std::string_view> texts, Duration timeout) {
    if (ended) return failed(*ended);
    keep_reading();
    stream.text(true);
    // Set once, so the timeout covers the whole batch and its flush, not each message.
    transport.expires_after(timeout);
    transport.gather_writes();
    for (const auto& text : texts) {
      error_code error;
      // Each write completes as soon as it is gathered.
      transport.complete(error, [&](Transport::Completion done) {
        stream.async_write(asio::buffer(text), [done = std::move(done)](error_code outcome, auto...) mutable {
          done(outcome, 0);
        });
      });
      if (error) {
        (void)transport.flush();
        return failed(error.message());
      }
    }
    return transport.flush();
  }

  /// A read stays under way between calls of `receive`: Beast cannot take one back.
  void keep_reading() {
    // One message is held at a time: nothing more is read until `receive` has taken it. After an
    // error no read starts again.
    if (reading || received || ended) return;
    reading = true;
    stream.async_read(buffer, [this](error_code error, std::size_t size) {
      reading = false;
      if (error) {
        ended = error.message();
        return;
      }
      received = {beast::buffers_to_string(buffer.data()), stream.got_text()};
      buffer.consume(size);
    });
  }

  // First, so that it is destroyed last: the stream and the stop callback use the transport in it.
  // Empty on a server, where the caller's transport has to outlive this object.
  std::unique_ptr<ClientSide> client;
  Transport& transport;
  websocket::stream<Transport&, /*deflate=*/false> stream;
  std::stop_token stop;
  std::optional<StopCallback> on_stop;

  beast::flat_buffer buffer;
  bool reading = false;
  std::optional<WebSocketMessage> received;
  std::optional<std::string> ended;
  std::atomic<bool> woken = false;
};

WebSocket::WebSocket(std::unique_ptr<State> state) : state_(std::move(state)) {}
WebSocket::~WebSocket() = default;

Result<std::unique_ptr<WebSocket>> WebSocket::connect(const std::string& url, const Headers& headers,
                                                      const Trust& trust, Duration timeout,
                                                      std::stop_token stop, int* refused_status) {
  const Url address = TRY(parse_url(url));
  auto client = std::make_unique<ClientSide>(trust);
  Transport& transport = client->transport;
  auto state = std::make_unique<State>(transport, stop);
  state->client = std::move(client);
  state->on_stop.emplace(stop, [&transport] { transport.abort(); });

  // Covers the connection and TLS together; the upgrade then starts a fresh count. With 5 s, each
  // of the two stages gets 5 s.
  transport.expires_after(timeout);
  TRY(transport.connect(address.host, address.port));
  if (address.is_secure()) {
    // A pinned or unchecked certificate need not carry the host's name, so the name is left out.
    const auto server_name = trust.kind == Trust::Kind::SystemRoots ? address.host : "";
    const auto secured = transport.start_tls(state->client->tls, asio::ssl::stream_base::client, server_name);
    if (!secured) return state->client->check.explain(secured.error().message);
  }

  state->stream.set_option(websocket::stream_base::decorator([headers](websocket::request_type& request) {
    for (const auto& [name, value] : headers) request.set(name, value);
  }));
  // "::1" and port 8443 give "[::1]:8443".
  const auto host = address.host.contains(':') ? "[" + address.host + "]" : address.host;
  const auto authority = fmt::format("{}:{}", host, address.port);
  websocket::response_type response;
  // Preset, so that a handshake that breaks before any answer is not taken for a refusal. A 403
  // replaces it and is reported as "HTTP error: 403", ahead of Beast's own error.
  response.result(beast::http::status::switching_protocols);
  const auto upgraded = state->complete(timeout, [&](auto done) {
    state->stream.async_handshake(response, authority, address.target, std::move(done));
  });
  if (response.result() != beast::http::status::switching_protocols) {
    if (refused_status) *refused_status = static_cast<int>(response.result_int());
    return failed("HTTP error: {}", response.result_int());
  }
  TRY(upgraded);
  return std::unique_ptr<WebSocket>(new WebSocket(std::move(state)));
}

Result<std::unique_ptr<WebSocket>> WebSocket::accept(Transport& transport, std::string_view request_head,
                                                     std::stop_token stop) {
  beast::http::request_parser<beast::http::empty_body> parser;
  parser.header_limit(static_cast<u32>(request_head.size()));
  error_code error;
  parser.put(asio::buffer(request_head), error);
  if (error) return failed(error.message());

  auto state = std::make_unique<State>(transport, stop);
  // Unlike a client's, a server's stop only wakes `receive`; the connection stays open, so `close`
  // can still say goodbye.
  state->on_stop.emplace(stop, [&transport] { transport.nudge(); });
  TRY(state->complete(10s, [&](auto done) { state->stream.async_accept(parser.get(), std::move(done)); }));
  return std::unique_ptr<WebSocket>(new WebSocket(std::move(state)));
}

Result<> WebSocket::send(std::string_view text, Duration timeout) {
  return state_->write(text, /*is_text=*/true, timeout);
}

Result<> WebSocket::send_all(std::span<const std::string_view> texts, Duration timeout) {
  if (texts.size() == 1) return send(texts.front(), timeout);
  return state_->write_all(texts, timeout);
}

Result<> WebSocket::send_binary(std::string_view data, Duration timeout) {
  return state_->write(data, /*is_text=*/false, timeout);
}

Result<std::optional<WebSocketMessage>> WebSocket::receive(Duration timeout) {
  State& state = *state_;
  state.keep_reading();
  // Waits without `complete`, so running out of time leaves the connection and its read intact.
  state.transport.run_until(after(timeout), [&] {
    return state.received || state.ended || state.woken || state.stop.stop_requested();
  });
  if (state.stop.stop_requested()) return failed("stopping");
  // Before `ended`, so a message that came in before `close` is still handed over; the next call
  // fails.
  if (state.received) return std::exchange(state.received, std::nullopt);
  if (state.ended) return failed(*state.ended);
  // Cleared only here: a wake that coincides with a message stays set, and the next call returns
  // without waiting.
  state.woken = false;
  return std::nullopt;
}

void WebSocket::wake() {
  // Many wakes before the next empty `receive` post a single nudge.
  if (!state_->woken.exchange(true)) state_->transport.nudge();
}

void WebSocket::close() {
  // Setting `ended` first refuses later sends, and makes a second call, or one after a failed
  // read, do nothing.
  if (std::exchange(state_->ended, "closed") || !state_->stream.is_open()) return;
  (void)state_->complete(
      1s, [&](auto done) { state_->stream.async_close(websocket::close_reason(), std::move(done)); });
}

}  // namespace tessaron::net
