#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <vector>

#include "net/http.h"
#include "net/tls.h"

namespace tessaron::net {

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
  std::stop_token stop;

  /// Takes the body of a 2xx answer piece by piece, so that it is never held whole.
  std::function<Result<>(std::string_view)> on_body;
};

struct ClientResponse {
  int status = 0;
  Headers headers;
  std::string body;
  /// Of the certificate that the server presented; empty over plain HTTP and under the system's roots.
  std::string certificate_fingerprint;

  bool ok() const { return status >= 200 && status < 300; }
};

/// Blocking HTTP requests from any number of threads. Connections are kept for the next request.
class HttpClient {
 public:
  explicit HttpClient(Trust trust = Trust::system_roots());
  ~HttpClient();

  /// Any status is an answer. A failure means that no whole answer came.
  Result<ClientResponse> send(const ClientRequest& request);

 private:
  class Session;

  std::unique_ptr<Session> take_session();

  Trust trust_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Session>> idle_;
};

}  // namespace tessaron::net
