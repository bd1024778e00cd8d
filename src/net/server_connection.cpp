/*
 * Runs one connection from its first request to its end: wait for bytes, parse the head, screen
 * it, read the body, call the handler, write the response, then start again if the connection may
 * be kept. Every step blocks the calling thread, and the transport's expiry bounds the waits for
 * the client. Bytes read past the end of one request stay in the connection's buffer and begin the
 * next. The slot is told at each change between waiting and working, and may end the connection
 * when work is about to start.
 */
#include "net/server_connection.h"

#include <array>

#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

#include "base/log.h"
#include "base/text.h"

namespace tessaron::net {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
using Parser = http::request_parser<http::string_body>;

constexpr u32 max_head_bytes = 32 * 1024;

// Builds response heads, and also rebuilds a request's head for the WebSocket handshake.
std::string head_text(std::string first_line, const Headers& headers) {
  for (const auto& [name, value] : headers) {
    // A line break in a value would start a header of its own.
    first_line += fmt::format("\r\n{}: {}", name, value.substr(0, value.find_first_of("\r\n")));
  }
  return first_line + "\r\n\r\n";
}

// Runs before the body is read, so `body` is left empty. A target of "/a?x=1" gives the path "/a"
// and the query text "x=1".
Request request_of(const Parser::value_type& message, const asio::ip::tcp::endpoint& peer) {
  const std::string_view target = message.target();
  const auto question_mark = target.find('?');
  Request request{.method = message.method_string(),
                  .path = std::string(target.substr(0, question_mark)),
                  .peer_host = peer.address().to_string(),
                  .peer_port = peer.port()};
  // Without the check, `npos + 1` would wrap to 0 and the whole target would become the query.
  if (question_mark != target.npos) request.query_text = target.substr(question_mark + 1);
  request.query = parse_query(request.query_text);
  for (const auto& field : message) request.headers.emplace(ascii_lower(field.name_string()), field.value());
  return request;
}

Response response_to_unreadable(error_code error) {
  if (error == http::error::body_limit) return Response::text(413, "The request's body is too large");
  if (error == http::error::header_limit) return Response::text(431, "The request's headers are too large");
  return Response::text(400, "Malformed request");
}

class Connection final : BodyStream {
 public:
  Connection(Transport& transport, const asio::ip::tcp::endpoint& peer, const ServerOptions& options,
             const Server::Handler& handler, std::stop_token stop, ConnectionSlot& slot)
      : transport_(transport),
        peer_(peer),
        options_(options),
        handler_(handler),
        stop_(std::move(stop)),
        slot_(slot) {}

  // The expiry set here covers both the wait for the first byte and the reading of the first head,
  // which is why neither sets its own when `first` is true.
  void serve() {
    // A connection is opened to send a request: its first head has to be whole within the head's time.
    transport_.expires_after(options_.head_timeout);
    for (bool first = true; await_request(first); first = false) {
      if (!serve_request(first)) return transport_.close_gently();
      slot_.wait_for_client();
    }
  }

 private:
  /// Waits for the first bytes of a request. An idle connection ends as soon as the server stops.
  bool await_request(bool first) {
    if (stop_.stop_requested()) return false;
    // The client may send its next request without waiting for the response. Those bytes are
    // already here, and a read could wait for more that never come.
    if (buffer_.size() > 0) return true;
    // Lives only as long as this wait, so a stop does not abort a request under way through it.
    const std::stop_callback end_wait(stop_, [&] { transport_.abort(); });
    error_code error;
    if (!first) transport_.expires_after(options_.idle_timeout);
    buffer_.commit(transport_.complete(
        error, [&](auto done) { transport_.async_read_some(buffer_.prepare(4096), std::move(done)); }));
    return !error;
  }

  /// Tells whether the connection can take another request.
  bool serve_request(bool first) {
    Parser parser;
    parser.header_limit(max_head_bytes);
    parser.body_limit(options_.max_body_bytes);

    // A head that trickles in is cut off, however steadily it comes.
    error_code error;
    if (!first) transport_.expires_after(options_.head_timeout);
    transport_.complete(
        error, [&](auto done) { http::async_read_header(transport_, buffer_, parser, std::move(done)); });
    // After a failed parse nobody knows where the next request would begin, so the connection is
    // not kept.
    if (error) return respond({}, response_to_unreadable(error), false);
    if (!slot_.start_work()) return false;

    Request request = request_of(parser.get(), peer_);
    const auto screening = options_.screen ? options_.screen(request) : Screening();
    if (screening.known_client) slot_.know_client();
    if (screening.refusal) {
      // A refused body may still be on its way, and its bytes would be parsed as the next
      // request's head. So a refused POST with an unread body closes the connection, while a GET
      // without one can keep it.
      return respond(request, *screening.refusal, parser.is_done() && parser.keep_alive());
    }
    // Comes after the screening, so a client that waits for this line does not send a body that is
    // refused anyway.
    if (ascii_lower(request.header("expect")) == "100-continue" && !send("HTTP/1.1 100 Continue\r\n\r\n"))
      return false;
    if (!parser.is_done()) {
      slot_.wait_for_client();
      // Set once for the whole body, not renewed as pieces of it arrive.
      transport_.expires_after(options_.io_timeout);
      // Beast sizes its reads by the room in the buffer.
      buffer_.reserve(64 * 1024);
      transport_.complete(error,
                          [&](auto done) { http::async_read(transport_, buffer_, parser, std::move(done)); });
      if (error) return respond(request, response_to_unreadable(error), false);
      if (!slot_.start_work()) return false;
    }
    request.body = std::move(parser.get().body());

    const Response response = handle(request);
    if (!response.websocket) return respond(request, response, parser.keep_alive());
    if (!beast::websocket::is_upgrade(parser.get()))
      return respond(request, websocket_upgrade_refusal(), false);
    upgrade(request, response);
    return false;
  }

  // An exception derived from std::exception costs only this request: the client gets an empty 500
  // and the connection can go on.
  Response handle(const Request& request) {
    try {
      return handler_(request);
    } catch (const std::exception& bug) {
      log::error("{} {} failed: {}", request.method, request.path, bug.what());
      return {.status = 500};
    }
  }

  void upgrade(const Request& request, const Response& response) {
    // The parser has already consumed the head, so it is put together again from the parsed
    // headers.
    const auto socket = WebSocket::accept(transport_, head_text("GET / HTTP/1.1", request.headers), stop_);
    if (!socket) return;
    response.websocket(**socket);
    (*socket)->close();
  }

  // Returns whether another request may follow, which takes both `keep_alive` and a response
  // written whole.
  bool respond(const Request& request, const Response& response, bool keep_alive) {
    Headers headers = response.headers;
    if (response.stream && response.stream_length) {
      headers["content-length"] = std::to_string(*response.stream_length);
    } else if (response.stream) {
      headers["transfer-encoding"] = "chunked";
    } else if (response.status != 204 && response.status != 304) {
      headers["content-length"] = std::to_string(response.body.size());
    }
    if (!keep_alive) headers["connection"] = "close";
    const std::string_view reason = reason_phrase(response.status);
    const auto head = head_text(fmt::format("HTTP/1.1 {} {}", response.status, reason), headers);

    // The headers still give the length the body would have, but neither the body nor the stream
    // is sent.
    if (request.method == "HEAD") return send(head) && keep_alive;
    // Gathered from where they lie: a body of megabytes is not copied behind its head first.
    if (!response.stream) return send(head, response.body) && keep_alive;
    if (!response.stream_length)
      return send(head) && response.stream(*this) && send("0\r\n\r\n") && keep_alive;
    unwritten_ = response.stream_length;
    // With a length of 10 and writes of 6 and 3, one byte is still owed. The connection must then
    // end, or the client would take the next response's first byte for it.
    const bool whole = send(head) && response.stream(*this) && unwritten_ == 0;
    // Left set, it would make `write` count a later chunked body instead of framing it.
    unwritten_.reset();
    return whole && keep_alive;
  }

  Result<> send(std::string_view data) { return send(data, {}); }

  /// `head`, then `body`, written as if they were one text.
  Result<> send(std::string_view head, std::string_view body) {
    while (!head.empty() || !body.empty()) {
      error_code error;
      transport_.expires_after(options_.io_timeout);
      const std::array buffers{asio::buffer(head), asio::buffer(body)};
      const std::size_t written = transport_.complete(
          error, [&](auto done) { transport_.async_write_some(buffers, std::move(done)); });
      // One write may end anywhere: with a head of 100 bytes and 300 written, the head is done and
      // 200 come off the body.
      const std::size_t of_head = std::min(written, head.size());
      head.remove_prefix(of_head);
      body.remove_prefix(written - of_head);
      if (error) return failed(error.message());
    }
    return {};
  }

  Result<> write(std::string_view data) override {
    if (unwritten_) {
      // Checked before anything is sent, so the client never gets bytes beyond the promised
      // length.
      if (data.size() > *unwritten_) return internal_error("the body is longer than its length");
      *unwritten_ -= data.size();
      return send(data);
    }
    // An empty chunk would end the body.
    if (data.empty()) return {};
    // The size is in hexadecimal: 17 bytes go out after "11".
    return send(fmt::format("{:x}\r\n{}\r\n", data.size(), data));
  }

  std::stop_token stop_token() const override { return stop_; }

  Transport& transport_;
  const asio::ip::tcp::endpoint& peer_;
  const ServerOptions& options_;
  const Server::Handler& handler_;
  std::stop_token stop_;
  ConnectionSlot& slot_;
  beast::flat_buffer buffer_;
  /// What is still to come of a body of known length, while one is sent.
  std::optional<u64> unwritten_;
};

}  // namespace

void serve_connection(Transport& transport, const asio::ip::tcp::endpoint& peer, const ServerOptions& options,
                      const Server::Handler& handler, std::stop_token stop, ConnectionSlot& slot) {
  Connection(transport, peer, options, handler, std::move(stop), slot).serve();
}

}  // namespace tessaron::net
