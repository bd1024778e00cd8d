/*
 * Turns Asio's asynchronous operations into blocking calls. An operation is started through
 * `complete`, which turns the loop until it has ended or `deadline_` passes; a timeout costs the
 * connection, as only closing the socket ends the operation. Once `start_tls` has run, stream
 * reads and writes go through `tls_`.
 */
#include "net/transport.h"

#include <boost/asio/connect.hpp>

namespace tessaron::net {

using asio::ip::tcp;
using namespace std::chrono_literals;

Result<> Transport::connect(const std::string& host, u16 port) {
  error_code error;
  const auto addresses = tcp::resolver(loop_).resolve(host, std::to_string(port), error);
  if (error) return failed(error.message());
  complete(error, [&](Completion done) {
    asio::async_connect(
        socket_, addresses,
        [done = std::move(done)](error_code outcome, const tcp::endpoint&) mutable { done(outcome, 0); });
  });
  if (!error) socket_.set_option(tcp::no_delay(true), error);
  if (error) return failed(error.message());
  return {};
}

Result<> Transport::start_tls(asio::ssl::context& context, asio::ssl::stream_base::handshake_type role,
                              const std::string& server_name) {
  tls_.emplace(socket_, context);
  // The name serves twice: it is sent to the server, and the server's certificate is checked
  // against it. An empty one leaves out both.
  if (!server_name.empty()) {
    SSL_set_tlsext_host_name(tls_->native_handle(), server_name.c_str());
    SSL_set1_host(tls_->native_handle(), server_name.c_str());
  }
  error_code error;
  complete(error, [&](Completion done) {
    tls_->async_handshake(role, [done = std::move(done)](error_code outcome) mutable { done(outcome, 0); });
  });
  if (error) return failed(error.message());
  return {};
}

bool Transport::run_until(Deadline deadline, FunctionRef<bool()> done) {
  // Handlers that are due run even when the deadline has already passed.
  loop_.poll();
  while (!done()) {
    // Looked at before each wait, so that an operation begun after `abort` loses its socket too.
    if (aborted_) close();
    // `keep_running_` keeps the loop from running dry, so 0 means that the deadline passed.
    if (loop_.run_one_until(deadline) == 0) return false;
  }
  return true;
}

std::size_t Transport::complete(error_code& error, FunctionRef<void(Completion)> start) {
  std::optional<std::size_t> transferred;
  start([&](error_code outcome, std::size_t size) {
    error = outcome;
    transferred = size;
  });
  const auto ended = [&] { return transferred.has_value(); };
  if (!run_until(deadline_, ended)) {
    // The operation refers to this frame, so it has to end before we return.
    close();
    run_until(Deadline::max(), ended);
    error = asio::error::timed_out;
  }
  return *transferred;
}

void Transport::start_read(asio::mutable_buffer buffer, Completion completion) {
  if (tls_) return tls_->async_read_some(buffer, std::move(completion));
  socket_.async_read_some(buffer, std::move(completion));
}

void Transport::start_write(Completion completion) {
  if (tls_) return tls_->async_write_some(asio::buffer(outgoing_), std::move(completion));
  socket_.async_write_some(asio::buffer(outgoing_), std::move(completion));
}

void Transport::complete_later(Completion completion, std::size_t size) {
  asio::post(loop_, [completion = std::move(completion), size]() mutable { completion({}, size); });
}

Result<> Transport::flush() {
  gathering_ = false;
  const std::string gathered = std::exchange(gathered_, {});
  std::string_view rest = gathered;
  while (!rest.empty()) {
    error_code error;
    // A write may take less than it was given; the rest goes into the next one. 40,000 bytes leave
    // as 16,384, 16,384 and 7,232 if each is taken whole.
    rest.remove_prefix(complete(error, [&](Completion done) {
      outgoing_.assign(rest.substr(0, max_write_bytes));
      start_write(std::move(done));
    }));
    if (error) return failed(error.message());
  }
  return {};
}

void Transport::close() {
  error_code ignored;
  socket_.close(ignored);
}

void Transport::close_gently() {
  error_code error;
  socket_.shutdown(tcp::socket::shutdown_send, error);
  expires_after(1s);
  std::array<char, 16 * 1024> dropped;
  // The clock is asked too, since `run_until` completes ready reads even past the deadline: a peer
  // that keeps sending would hold us here.
  while (!error && std::chrono::steady_clock::now() < deadline_) {
    complete(error,
             [&](Completion done) { socket_.async_read_some(asio::buffer(dropped), std::move(done)); });
  }
  close();
}

void Transport::nudge() {
  asio::post(loop_, [] {});
}

void Transport::abort() {
  aborted_ = true;
  // Posted, so that the socket is closed by the thread that runs the loop.
  asio::post(loop_, [this] { close(); });
}

}  // namespace tessaron::net
