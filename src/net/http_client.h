#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <vector>

#include "net/http.h"
#include "net/tls.h"

namespace tessaron::net {

struct ClientResponse;

struct ClientRequest {
  std::string method = "GET";
  std::string url;  ///< "http" or "https" only.
  Headers headers;
  std::string body;

  Duration timeout = std::chrono::seconds(30);  ///< For the whole exchange.
  Duration connect_timeout = std::chrono::seconds(10);
  std::chrono::seconds stall_timeout{30};  ///< How long nothing at all may arrive.
  int max_redirects = 0;
  std::size_t max_body_bytes = 64 << 20;
  /// Past `max_body_bytes` the rest is read and counted instead of failing the request, for a caller that
  /// says how large the answer was. An answer that declares a larger length ends after its head, with that
  /// length counted and none of its body read.
  bool count_past_limit = false;
  /// On a connection of its own, for a request that must reach its peer at most once: on a connection kept
  /// from an earlier request that turns out to have died, curl would send it again by itself.
  bool fresh_connection = false;
  std::stop_token stop;

  /// Sent after `headers`, in this order, as they are spelt.
  std::vector<std::pair<std::string, std::string>> header_lines;
  /// Trusted in place of the system's authorities, and "host:port:address:port" routes: for tests only.
  std::string authority_file;
  std::vector<std::string> connect_to;

  /// Refuses every scheme but https, also where a redirect leads.
  bool https_only = false;

  /// Sees the head of a 2xx answer before its body; a failure ends the request with it.
  std::function<Result<>(const ClientResponse&)> on_head;
  /// Takes the body of a 2xx answer piece by piece, so that it is never held whole.
  std::function<Result<>(std::string_view)> on_body;
};

struct ClientResponse {
  int status = 0;
  Headers headers;
  /// The same as they came, in order, names in lower case: a repeated header, such as a second challenge,
  /// keeps each of its values here.
  std::vector<std::pair<std::string, std::string>> header_lines;
  std::string body;
  /// Of the whole body, also the part that `count_past_limit` did not keep.
  std::size_t body_length = 0;
  /// Of the certificate that the server presented; empty over plain HTTP and under the system's roots.
  std::string certificate_fingerprint;

  bool ok() const { return status >= 200 && status < 300; }
};

struct UrlOrigin {
  std::string scheme;  ///< In lower case.
  std::string host;    ///< In lower case, without the brackets of an IPv6 address.
};

/// The scheme and host of an absolute URL; none for text that is not one.
std::optional<UrlOrigin> parse_absolute_url(std::string_view url);

/// Why no answer came, for callers that word it themselves. `Handshake` is a TLS connection that could not
/// be set up, a certificate that was not trusted among the causes.
enum class SendFailure { TimedOut, Unreachable, Handshake, Other };

/// Why no answer came, and whether the whole request had gone out by then, so that the peer may have acted on
/// it.
struct Unanswered {
  SendFailure why{};
  bool request_sent = false;
};

/// Blocking HTTP requests from any number of threads. Connections are kept for the next request.
class HttpClient {
 public:
  explicit HttpClient(Trust trust = Trust::system_roots());
  ~HttpClient();

  /// Any status is an answer. A failure means that no whole answer came.
  Result<ClientResponse> send(const ClientRequest& request);
  /// The same, telling also why it failed.
  Result<ClientResponse> send(const ClientRequest& request, SendFailure& why);
  Result<ClientResponse> send(const ClientRequest& request, Unanswered& unanswered);

 private:
  class Session;

  std::unique_ptr<Session> take_session();

  Trust trust_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Session>> idle_;
};

}  // namespace tessaron::net
