/*
 * Sends one HTTP request to an outside service for the front end and returns the answer, with
 * bodies as base64 in both directions. The request is checked and given defaults, sent through the
 * application's shared HTTP service, and its response is then copied into a form that can travel
 * as JSON.
 */
#include "app/application.h"
#include "app/command.h"
#include "base/encoding.h"
#include "base/text.h"
#include "net/http_client.h"

namespace tessaron::app {
namespace {

constexpr u32 default_timeout_ms = 30'000;
constexpr u32 max_timeout_ms = 300'000;
constexpr int max_redirects = 5;

struct HttpRequest {
  RECORD(HttpRequest, "A request to an outside service, over http or https.");
  FIELD(std::string, method);
  FIELD(std::string, url);
  FIELD(json::Map<std::string>, headers, defaulted);
  FIELD(std::optional<std::string>, body_base64);
  FIELD(std::optional<u32>, timeout_ms, "For the whole exchange: 30 seconds when absent, 5 minutes at most.");
  FIELD(std::optional<bool>, follow_redirects, "Up to 5 when absent; false answers a redirect as it came.");
};

struct HttpResponse {
  RECORD(HttpResponse);
  FIELD(i32, status);
  FIELD(json::Map<std::string>, headers, "Names are in lower case.");
  FIELD(std::string, body_base64);
};

Result<HttpResponse> http_request(Call& call, const HttpRequest& request) {
  auto body = from_base64(request.body_base64.value_or(""));
  if (!body) return failed("the request's body is not base64: {}", body.error().message);

  // A timeout of 0 becomes 1 ms, 600000 becomes 300000, and an absent one 30000. Redirects are
  // either up to 5 or none. The stop token lets the application's shutdown end a request that is
  // still waiting.
  net::ClientRequest outgoing{
      .method = request.method,
      .url = request.url,
      .body = *std::move(body),
      .timeout =
          net::Duration(std::clamp(request.timeout_ms.value_or(default_timeout_ms), 1u, max_timeout_ms)),
      .max_redirects = request.follow_redirects.value_or(true) ? max_redirects : 0,
      .stop = call.application().stop_token(),
  };
  // Two names that differ only in case, such as `Accept` and `accept`, become one header, and the
  // one visited last wins.
  for (const auto& [name, value] : request.headers) outgoing.headers[ascii_lower(name)] = value;

  const auto response = TRY(call.application().services().http.send(outgoing));
  HttpResponse answer{.status = response.status, .body_base64 = base64(response.body)};
  for (const auto& [name, value] : response.headers) {
    // Header values may hold arbitrary bytes, but a JSON string must be valid Unicode. Such a
    // header is left out, and the rest of the answer still arrives.
    if (!find_invalid_utf8(value)) answer.headers[name] = value;
  }
  return answer;
}
SLOW_COMMAND(
    http_request, "request",
    "Asks an outside service, whatever its CORS headers. Any status is an answer; it fails when none came.");

}  // namespace
}  // namespace tessaron::app
