#pragma once

// Asio is slow to compile: only the sources of this folder include this header.
#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/ssl/stream.hpp>
#include <boost/beast/core/role.hpp>
#include <functional>

#include "base/function_ref.h"
#include "net/http.h"

namespace tessaron::net {

namespace asio = boost::asio;
using boost::system::error_code;
using Deadline = std::chrono::steady_clock::time_point;

inline Deadline after(Duration duration) {
  return std::chrono::steady_clock::now() + duration;
}

/// One TCP connection, with or without TLS, and the event loop that drives it. One thread uses it, as a
/// blocking stream with deadlines; other threads may only call `nudge` and `abort`. Being a single type, it
/// has Beast compiled once for both kinds of connection.
class Transport {
 public:
  using executor_type = asio::io_context::executor_type;
  using Completion = std::move_only_function<void(error_code, std::size_t)>;

  executor_type get_executor() { return loop_.get_executor(); }
  asio::ip::tcp::socket& socket() { return socket_; }

  Result<> connect(const std::string& host, u16 port);
  Result<> start_tls(asio::ssl::context& context, asio::ssl::stream_base::handshake_type role,
                     const std::string& server_name = "");

  /// What blocks from now on fails once this passes, and closes the connection.
  void expires_after(Duration duration) { deadline_ = after(duration); }

  /// Runs the loop until `done` holds or `deadline` passes, and tells which.
  bool run_until(Deadline deadline, FunctionRef<bool()> done);

  /// Runs one operation to its end. `start` is given the completion to call.
  std::size_t complete(error_code& error, FunctionRef<void(Completion)> start);

  void close();
  /// Ends our side, and drops what the peer still sends so that it gets to read our answer.
  void close_gently();

  /// Has `run_until` look at its condition again.
  void nudge();

  /// From now until `flush`, what is written is gathered and each write completes at once, so that many
  /// small messages leave in few TLS records and sends.
  void gather_writes() { gathering_ = true; }

  /// Sends what was gathered, within the deadline, and writes directly again.
  Result<> flush();
  /// Makes everything fail, now and later.
  void abort();

  // The stream that Beast reads and writes.
  template <class Buffers>
  void async_read_some(const Buffers& buffers, Completion completion) {
    start_read(first_of(buffers), std::move(completion));
  }
  template <class Buffers>
  void async_write_some(const Buffers& buffers, Completion completion) {
    if (gathering_) {
      const auto size = asio::buffer_size(buffers);
      const auto at = gathered_.size();
      gathered_.resize(at + size);
      asio::buffer_copy(asio::buffer(gathered_.data() + at, size), buffers);
      return complete_later(std::move(completion), size);
    }
    // Gathered, so that a header and its body travel in one packet.
    outgoing_.resize(std::min(asio::buffer_size(buffers), max_write_bytes));
    asio::buffer_copy(asio::buffer(outgoing_), buffers);
    start_write(std::move(completion));
  }

 private:
  static constexpr std::size_t max_write_bytes = 16 * 1024;

  template <class Buffers>
  static asio::mutable_buffer first_of(const Buffers& buffers) {
    for (auto buffer = asio::buffer_sequence_begin(buffers); buffer != asio::buffer_sequence_end(buffers);
         ++buffer) {
      if (asio::mutable_buffer(*buffer).size() > 0) return *buffer;
    }
    return {};
  }

  void start_read(asio::mutable_buffer buffer, Completion completion);
  void start_write(Completion completion);
  void complete_later(Completion completion, std::size_t size);

  asio::io_context loop_{1};
  asio::executor_work_guard<executor_type> keep_running_{loop_.get_executor()};
  asio::ip::tcp::socket socket_{loop_};
  std::optional<asio::ssl::stream<asio::ip::tcp::socket&>> tls_;
  std::string outgoing_;
  bool gathering_ = false;
  std::string gathered_;
  Deadline deadline_ = Deadline::max();
  std::atomic<bool> aborted_ = false;
};

// How Beast ends a WebSocket on a stream that it does not know.
inline void beast_close_socket(Transport& transport) {
  transport.close();
}

template <class Handler>
void async_teardown(boost::beast::role_type, Transport& transport, Handler&& handler) {
  transport.close();
  asio::post(transport.get_executor(),
             [handler = std::forward<Handler>(handler)]() mutable { handler(error_code()); });
}

}  // namespace tessaron::net
