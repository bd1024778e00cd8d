/*
 * Listens on a loopback port and serves each connection on a thread of its own: read one request,
 * record it, ask the script, send the reply, close. The mutex guards the requests, the open
 * connections and the list of threads. The script runs outside it, possibly on several threads at
 * once, so a script with state must guard that itself.
 */
#include "support/scripted_peer.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#include "base/text.h"

namespace tessaron::test {
namespace {

/// The announced length of a request's body, from its head.
std::size_t body_length(std::string_view head) {
  for (const auto line : split(head, '\n')) {
    const auto colon = line.find(':');
    // The value is trimmed because splitting at the line feed leaves a carriage return behind. A
    // missing or unreadable length counts as 0.
    if (colon != line.npos && ascii_lower(trim(line.substr(0, colon))) == "content-length")
      return static_cast<std::size_t>(parse_unsigned(trim(line.substr(colon + 1))).value_or(0));
  }
  return 0;
}

}  // namespace

ScriptedPeer::ScriptedPeer(Script script) : script_(std::move(script)) {
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  // Port 0 lets the system pick a free one, which `getsockname` then reads back.
  sockaddr_in address{
      .sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
  socklen_t size = sizeof address;
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(listener_, 16) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    throw std::runtime_error("no loopback port");
  }
  port = ntohs(address.sin_port);
  acceptor_ = std::jthread([this] {
    for (std::size_t number = 0;; ++number) {
      const int connection = ::accept(listener_, nullptr, nullptr);
      if (connection < 0 || closing_) {
        if (connection >= 0) ::close(connection);
        return;
      }
      const std::scoped_lock lock(mutex_);
      open_.push_back(connection);
      threads_.emplace_back([this, connection, number] { serve(connection, number); });
    }
  });
}

ScriptedPeer::~ScriptedPeer() {
  closing_ = true;
  ::shutdown(listener_, SHUT_RDWR);
  // Joined before the threads are taken, so that no connection can be added after the sweep.
  acceptor_.join();
  ::close(listener_);
  std::vector<std::jthread> threads;
  {
    const std::scoped_lock lock(mutex_);
    for (const int connection : open_) ::shutdown(connection, SHUT_RDWR);
    threads.swap(threads_);
  }
  // Joins the threads with the mutex released, since `serve` locks it to finish and would
  // otherwise wait forever.
  threads.clear();
}

std::vector<std::string> ScriptedPeer::requests() const {
  const std::scoped_lock lock(mutex_);
  return requests_;
}

void ScriptedPeer::serve(int connection, std::size_t number) {
  std::string request;
  char buffer[4096];
  std::size_t wanted = std::string::npos;
  while (request.size() < wanted) {
    const auto got = ::recv(connection, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    request.append(buffer, static_cast<std::size_t>(got));
    // The target is known once the blank line is in: a head of 50 bytes announcing 10 gives 50 + 4
    // + 10 = 64.
    if (const auto end = request.find("\r\n\r\n"); wanted == std::string::npos && end != request.npos)
      wanted = end + 4 + body_length(std::string_view(request).substr(0, end));
  }
  {
    const std::scoped_lock lock(mutex_);
    // Recorded before the reply, so a client that has its answer finds its request here.
    requests_.push_back(request);
  }
  const auto reply = script_(number, request);
  if (reply.silent) {
    while (!closing_ && ::recv(connection, buffer, sizeof buffer, 0) > 0) {
    }
  } else {
    std::string_view rest = reply.bytes;
    while (!rest.empty()) {
      // Without MSG_NOSIGNAL, a client that has left would end the program with SIGPIPE.
      const auto sent = ::send(connection, rest.data(), rest.size(), MSG_NOSIGNAL);
      if (sent <= 0) break;
      rest.remove_prefix(static_cast<std::size_t>(sent));
    }
  }
  const std::scoped_lock lock(mutex_);
  // Forgotten before it is closed, because the system may reuse the number and the destructor
  // would shut down a stranger.
  std::erase(open_, connection);
  ::close(connection);
}

}  // namespace tessaron::test
