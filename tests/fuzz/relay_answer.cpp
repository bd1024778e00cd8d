// Whatever a sending service or the revenue service answers, the relay gives back its status, a content type
// that is header text and a body that is UTF-8, or a failure with its reason, never a crash or a wait past
// its deadline. The input is all that the service says over TLS once the request has come; it follows no
// redirect, so nothing leaves the loopback.

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "app/email_transport.h"
#include "base/text.h"
#include "fuzz/peer.h"
#include "net/http.h"
#include "net/tls.h"

namespace tessaron::test {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view request_body = R"({"to":"guest@example.test"})";

/// The service's certificate and its key, made once, in the form a server takes them.
struct Identity {
  Identity() {
    const auto made = net::make_self_signed_identity("api.sending.test");
    if (!made) std::abort();
    fingerprint = net::certificate_fingerprint(made->certificate_pem).value_or("");
    context = SSL_CTX_new(TLS_server_method());
    BIO* certificate =
        BIO_new_mem_buf(made->certificate_pem.data(), static_cast<int>(made->certificate_pem.size()));
    BIO* key = BIO_new_mem_buf(made->private_key_pem.data(), static_cast<int>(made->private_key_pem.size()));
    X509* x509 = PEM_read_bio_X509(certificate, nullptr, nullptr, nullptr);
    EVP_PKEY* private_key = PEM_read_bio_PrivateKey(key, nullptr, nullptr, nullptr);
    if (!context || !x509 || !private_key || SSL_CTX_use_certificate(context, x509) != 1 ||
        SSL_CTX_use_PrivateKey(context, private_key) != 1)
      std::abort();
    X509_free(x509);
    EVP_PKEY_free(private_key);
    BIO_free(certificate);
    BIO_free(key);
  }

  SSL_CTX* context = nullptr;
  std::string fingerprint;
};

/// A sending service on the loopback that says its script over TLS to the one client that comes, once the
/// request's head and body are in.
class TlsTalker {
 public:
  TlsTalker(const Identity& identity, std::string script) {
    listener_ = fuzz::loopback_listener(port);
    thread_ = std::jthread([this, &identity, script = std::move(script)] {
      const int connection = ::accept(listener_, nullptr, nullptr);
      if (connection < 0) return;
      timeval patience{.tv_sec = 3, .tv_usec = 0};
      ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
      // Else each small write after the first waits for the client's delayed acknowledgement.
      const int at_once = 1;
      ::setsockopt(connection, IPPROTO_TCP, TCP_NODELAY, &at_once, sizeof at_once);
      SSL* tls = SSL_new(identity.context);
      SSL_set_fd(tls, connection);
      if (SSL_accept(tls) == 1) {
        std::string request;
        char buffer[4096];
        while (!request.contains(std::string("\r\n\r\n").append(request_body))) {
          const int got = SSL_read(tls, buffer, sizeof buffer);
          if (got <= 0) break;
          request.append(buffer, static_cast<std::size_t>(got));
        }
        std::string_view rest = script;
        while (!rest.empty()) {
          const int sent =
              SSL_write(tls, rest.data(), static_cast<int>(std::min<std::size_t>(rest.size(), 1 << 14)));
          if (sent <= 0) break;
          rest.remove_prefix(static_cast<std::size_t>(sent));
        }
        SSL_shutdown(tls);
        // Whatever the client still sends is taken until it leaves, so that it never sees a reset.
        pollfd readable{.fd = connection, .events = POLLIN, .revents = 0};
        while (::poll(&readable, 1, 3000) > 0 && ::recv(connection, buffer, sizeof buffer, 0) > 0) {
        }
      }
      SSL_free(tls);
      ERR_clear_error();
      ::close(connection);
    });
  }

  ~TlsTalker() {
    ::shutdown(listener_, SHUT_RDWR);
    thread_.join();
    ::close(listener_);
  }

  TlsTalker(const TlsTalker&) = delete;
  TlsTalker& operator=(const TlsTalker&) = delete;

  u16 port = 0;

 private:
  int listener_ = -1;
  std::jthread thread_;
};

void relayed(const std::string& answer) {
  static const Identity identity;
  static net::HttpClient client(net::Trust::pinned(identity.fingerprint));
  const app::RelayLimits limits{.most_body_bytes = 4096, .default_timeout = 2s, .most_timeout = 2s};
  const TlsTalker service(identity, answer);
  const auto began = std::chrono::steady_clock::now();
  const auto outcome = app::relay_http_request(
      client,
      {.url = "https://api.sending.test/emails",
       .method = "post",
       .headers = {{"Authorization", "Bearer key"}, {"Content-Type", "application/json"}},
       .body = std::string(request_body)},
      {.loopback_hosts = {{"api.sending.test", service.port}}}, {}, limits);
  if (std::chrono::steady_clock::now() - began > limits.default_timeout + 2s) std::abort();
  if (!outcome) {
    if (outcome.error().message.empty()) std::abort();
    return;
  }
  if (find_invalid_utf8(outcome->body)) std::abort();
  if (outcome->content_type && !net::is_header_value_text(*outcome->content_type)) std::abort();
  if (outcome->status > 999) std::abort();
}

void check(std::string_view input) {
  fuzz::quietly();
  relayed(std::string(input));
}

}  // namespace
}  // namespace tessaron::test

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size) {
  tessaron::test::check({data, size});
  return 0;
}
