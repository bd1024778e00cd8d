/*
 * Connects to a camera over TLS, checks its certificate, then relays bytes between that connection
 * and one local client in plain text. `open` does the connecting, the handshake and the listening
 * in the caller's thread, and starts the relay's thread last, so a caller that gets a tunnel has a
 * camera already verified. After that the relay alone uses the sockets and the TLS object. The
 * sockets are non-blocking, and their waits go through short polls, so that a stop asked for from
 * outside or by the destructor is noticed.
 */
#include "restreamer/tls_tunnel.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace tessaron::restreamer {
namespace {

using Clock = std::chrono::steady_clock;

/// How long the tunnel waits for libavformat to take it.
constexpr auto accept_wait = std::chrono::seconds(10);
// A stop does not wake poll, so this bounds how late a waiting thread notices one.
constexpr int poll_ms = 100;

// Takes the oldest error from this thread's OpenSSL queue; an empty queue means that OpenSSL
// itself has recorded nothing.
std::string ssl_error() {
  std::array<char, 256> text{};
  const auto code = ERR_get_error();
  if (code == 0) return "the connection ended";
  ERR_error_string_n(code, text.data(), text.size());
  return text.data();
}

// Owns a file descriptor; -1 means none. Assignment swaps, so the old descriptor is closed when
// the right-hand side is destroyed, which for a temporary is the end of the statement.
struct Descriptor {
  int fd = -1;
  Descriptor() = default;
  explicit Descriptor(int fd) : fd(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    std::swap(fd, other.fd);
    return *this;
  }
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

/// Waits until the descriptor can be read (or written), the time runs out or a stop is asked for.
bool wait_for(int fd, short events, Clock::time_point deadline, const std::function<bool()>& should_stop) {
  while (Clock::now() < deadline && !should_stop()) {
    pollfd entry{.fd = fd, .events = events, .revents = 0};
    const int ready = ::poll(&entry, 1, poll_ms);
    // An error or a hang-up also counts as ready, as poll reports both unasked; the caller's next
    // operation on the socket brings it to light.
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return false;
  }
  return false;
}

Result<Descriptor> connect_to(const std::string& host, u16 port, Clock::time_point deadline,
                              const std::function<bool()>& should_stop) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const auto service = std::to_string(port);
  if (const int code = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found); code != 0)
    return failed("cannot find {}: {}", host, ::gai_strerror(code));
  std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> addresses(found, &::freeaddrinfo);
  std::string last = "no address";
  for (auto* address = found; address; address = address->ai_next) {
    // Non-blocking from the start, so that connect returns with EINPROGRESS and the wait below can
    // be bounded and stopped.
    Descriptor socket(::socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (socket.fd < 0) continue;
    if (::connect(socket.fd, address->ai_addr, address->ai_addrlen) != 0 && errno != EINPROGRESS) {
      last = std::strerror(errno);
      continue;
    }
    // The deadline is shared by all addresses, so once it has passed there is no time for the next
    // one.
    if (!wait_for(socket.fd, POLLOUT, deadline, should_stop))
      return failed("{}:{} did not answer", host, port);
    // Being writable says that the attempt is over, not that it succeeded; SO_ERROR holds the
    // outcome, with 0 for connected.
    int error = 0;
    socklen_t length = sizeof error;
    ::getsockopt(socket.fd, SOL_SOCKET, SO_ERROR, &error, &length);
    if (error == 0) return socket;
    last = std::strerror(error);
  }
  return failed("cannot reach {}:{}: {}", host, port, last);
}

}  // namespace

// Members are destroyed in reverse order, so the TLS object goes before its context and before the
// socket it uses is closed.
struct TlsTunnel::Ends {
  Descriptor camera;
  Descriptor listener;
  std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context{nullptr, &SSL_CTX_free};
  std::unique_ptr<SSL, decltype(&SSL_free)> tls{nullptr, &SSL_free};
  std::function<bool()> should_stop;
};

Result<std::unique_ptr<TlsTunnel>> TlsTunnel::open(const std::string& host, u16 port, Duration timeout,
                                                   std::function<bool()> should_stop) {
  // One deadline covers connecting and the handshake: if 3 of 10 seconds go on connecting, 7 are
  // left.
  const auto deadline = Clock::now() + timeout;
  auto ends = std::make_unique<Ends>();
  ends->should_stop = std::move(should_stop);
  ends->camera = TRY(connect_to(host, port, deadline, ends->should_stop));

  ends->context.reset(SSL_CTX_new(TLS_client_method()));
  if (!ends->context) return failed("cannot set up TLS: {}", ssl_error());
  SSL_CTX_set_min_proto_version(ends->context.get(), TLS1_2_VERSION);
  SSL_CTX_set_default_verify_paths(ends->context.get());
  // With no callback of its own, a certificate that fails the check makes `SSL_connect` fail.
  SSL_CTX_set_verify(ends->context.get(), SSL_VERIFY_PEER, nullptr);
  ends->tls.reset(SSL_new(ends->context.get()));
  SSL* tls = ends->tls.get();
  SSL_set_fd(tls, ends->camera.fd);
  // Must be set before the handshake: the authorities' check alone would accept a valid
  // certificate issued for another host.
  SSL_set1_host(tls, host.c_str());
  // A name, not an address, goes into the handshake's server name.
  in6_addr unused{};
  if (inet_pton(AF_INET, host.c_str(), &unused) != 1 && inet_pton(AF_INET6, host.c_str(), &unused) != 1)
    SSL_set_tlsext_host_name(tls, host.c_str());
  while (true) {
    const int done = SSL_connect(tls);
    if (done == 1) break;
    const int why = SSL_get_error(tls, done);
    // On a non-blocking socket the handshake stops whenever it needs the network; it is called
    // again once the direction it names is ready.
    if (why == SSL_ERROR_WANT_READ || why == SSL_ERROR_WANT_WRITE) {
      if (!wait_for(ends->camera.fd, why == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT, deadline,
                    ends->should_stop))
        return failed("the TLS handshake with {}:{} did not finish", host, port);
      continue;
    }
    // Asked first, so that a refused certificate is reported with its reason and not as a general
    // handshake failure.
    const auto verified = SSL_get_verify_result(tls);
    if (verified != X509_V_OK)
      return failed("the certificate of {}:{} is not trusted: {}", host, port,
                    X509_verify_cert_error_string(verified));
    return failed("the TLS handshake with {}:{} failed: {}", host, port, ssl_error());
  }

  ends->listener = Descriptor(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  sockaddr_in local{
      .sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
  // Port 0 lets the kernel choose a free port, and getsockname writes the choice back into
  // `local`.
  socklen_t length = sizeof local;
  if (ends->listener.fd < 0 ||
      ::bind(ends->listener.fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      ::listen(ends->listener.fd, 1) != 0 ||
      ::getsockname(ends->listener.fd, reinterpret_cast<sockaddr*>(&local), &length) != 0)
    return failed("cannot listen on loopback: {}", std::strerror(errno));
  auto tunnel = std::unique_ptr<TlsTunnel>(new TlsTunnel(std::move(ends)));
  tunnel->local_port_ = ntohs(local.sin_port);
  // The raw pointer stays valid because the destructor joins this thread before any member is
  // destroyed.
  tunnel->relay_ = std::thread([raw = tunnel.get()] { raw->relay(); });
  return tunnel;
}

TlsTunnel::TlsTunnel(std::unique_ptr<Ends> ends) : ends_(std::move(ends)) {}

TlsTunnel::~TlsTunnel() {
  stopping_ = true;
  if (relay_.joinable()) relay_.join();
}

void TlsTunnel::relay() {
  const auto should_stop = [this] { return stopping_.load() || ends_->should_stop(); };
  if (!wait_for(ends_->listener.fd, POLLIN, Clock::now() + accept_wait, should_stop)) return;
  // The flags are given again because on Linux an accepted socket does not inherit them from the
  // listener.
  Descriptor local(::accept4(ends_->listener.fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
  // One connection only: nobody else on this machine is let through to the camera.
  ends_->listener = Descriptor();
  if (local.fd < 0) return;
  SSL* tls = ends_->tls.get();
  // 16 KiB is the most plain text one TLS record can carry.
  std::array<char, 16 << 10> buffer{};
  while (!should_stop()) {
    // Bytes that the TLS layer has already decrypted would not wake poll.
    const bool pending = SSL_pending(tls) > 0;
    std::array<pollfd, 2> entries{pollfd{.fd = local.fd, .events = POLLIN, .revents = 0},
                                  pollfd{.fd = ends_->camera.fd, .events = POLLIN, .revents = 0}};
    // When decrypted bytes wait, poll is skipped and both `revents` stay 0, so this round serves
    // the camera's side alone.
    if (!pending && ::poll(entries.data(), entries.size(), poll_ms) < 0 && errno != EINTR) return;
    if (entries[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      const auto got = ::read(local.fd, buffer.data(), buffer.size());
      if (got == 0 || (got < 0 && errno != EAGAIN)) return;
      // EAGAIN leaves `got` negative and skips the loop. On a retry `sent` has not moved, so
      // `SSL_write` gets the same buffer and length again, as OpenSSL requires.
      for (std::size_t sent = 0; got > 0 && sent < static_cast<std::size_t>(got);) {
        const int wrote = SSL_write(tls, buffer.data() + sent, static_cast<int>(got - sent));
        if (wrote > 0) {
          sent += static_cast<std::size_t>(wrote);
          continue;
        }
        const int why = SSL_get_error(tls, wrote);
        if ((why != SSL_ERROR_WANT_WRITE && why != SSL_ERROR_WANT_READ) ||
            !wait_for(ends_->camera.fd, why == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT,
                      Clock::now() + accept_wait, should_stop))
          return;
      }
    }
    if (pending || (entries[1].revents & (POLLIN | POLLHUP | POLLERR))) {
      const int got = SSL_read(tls, buffer.data(), static_cast<int>(buffer.size()));
      if (got <= 0) {
        const int why = SSL_get_error(tls, got);
        // Readable bytes may be part of a record, or a handshake message without stream data, so
        // this is no failure and the loop polls again.
        if (why == SSL_ERROR_WANT_READ || why == SSL_ERROR_WANT_WRITE) continue;
        return;
      }
      // While the local client is slow, nothing more is read from the camera. A client that takes
      // nothing for the whole wait ends the tunnel.
      for (std::size_t sent = 0; sent < static_cast<std::size_t>(got);) {
        const auto wrote = ::write(local.fd, buffer.data() + sent, static_cast<std::size_t>(got) - sent);
        if (wrote > 0) {
          sent += static_cast<std::size_t>(wrote);
          continue;
        }
        if (wrote < 0 && errno != EAGAIN) return;
        if (!wait_for(local.fd, POLLOUT, Clock::now() + accept_wait, should_stop)) return;
      }
    }
  }
}

}  // namespace tessaron::restreamer
