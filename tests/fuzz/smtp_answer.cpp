// Whatever a mail server says, sending a message ends in the server's reply or in a failure of one of the
// kinds that the outbox tells apart, never in a crash or a wait past the deadline. The input is all that the
// server says on one connection, from its greeting on, sent at once.

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "fuzz/peer.h"
#include "net/smtp_client.h"

namespace tessaron::test {
namespace {

/// A mail server on the loopback that says its script to the one client that comes, whatever it is told.
class Talker {
 public:
  explicit Talker(std::string script) {
    listener_ = fuzz::loopback_listener(port);
    thread_ = std::jthread([this, script = std::move(script)] {
      const int connection = ::accept(listener_, nullptr, nullptr);
      if (connection < 0) return;
      std::string_view rest = script;
      while (!rest.empty()) {
        const auto sent = ::send(connection, rest.data(), rest.size(), MSG_NOSIGNAL);
        if (sent <= 0) break;
        rest.remove_prefix(static_cast<std::size_t>(sent));
      }
      ::shutdown(connection, SHUT_WR);
      // Whatever the client still sends is taken until it leaves, so that it never sees a reset.
      char buffer[4096];
      pollfd readable{.fd = connection, .events = POLLIN, .revents = 0};
      while (::poll(&readable, 1, 3000) > 0 && ::recv(connection, buffer, sizeof buffer, 0) > 0) {
      }
      ::close(connection);
    });
  }

  ~Talker() {
    ::shutdown(listener_, SHUT_RDWR);
    thread_.join();
    ::close(listener_);
  }

  u16 port = 0;

 private:
  int listener_ = -1;
  std::jthread thread_;
};

void check(std::string_view input) {
  fuzz::quietly();
  static const auto mail = net::compose_mail({.from = {"Corner Cafe", "till@cafe.test"},
                                              .to = {"Guest", "guest@example.test"},
                                              .subject = "Your receipt",
                                              .text = "Thank you.\n.\nA line of one dot."},
                                             Instant{});

  for (const auto security : {net::SmtpSecurity::None, net::SmtpSecurity::StartTls}) {
    const Talker server{std::string(input)};
    net::SmtpServer settings{.host = "127.0.0.1", .port = server.port, .security = security};
    if (security == net::SmtpSecurity::None) {
      settings.username = "till";
      settings.password = "secret";
    }
    const std::chrono::seconds wait{2};
    settings.timeouts = {.connect = wait,
                         .command = wait,
                         .data_command = wait,
                         .data_block = wait,
                         .data_end = wait,
                         .deadline = std::chrono::seconds(5)};
    const auto began = std::chrono::steady_clock::now();
    const auto outcome = net::send_mail(settings, mail);
    if (std::chrono::steady_clock::now() - began > settings.timeouts.deadline + std::chrono::seconds(2))
      std::abort();
    // A reply that refuses is never taken for one that accepted.
    if (outcome && (outcome->starts_with('4') || outcome->starts_with('5'))) std::abort();
  }
}

}  // namespace
}  // namespace tessaron::test

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size) {
  tessaron::test::check({data, size});
  return 0;
}
