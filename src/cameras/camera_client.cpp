/*
 * Carries single HTTP requests to a camera or its console, and probes RTSP addresses. Both paths
 * check the request, send it without credentials, and only on a 401 with a user name given and a
 * challenge that can be read send it once more with a digest answer. A second refusal is handed
 * back as an ordinary response, not as an error. Failures to get an HTTP answer become sentences
 * for people through describe_camera_http_error, which leaves connection trouble to
 * explain_tls_connect_error.
 */
#include "cameras/camera_client.h"

#include "base/encoding.h"
#include "base/text.h"
#include "net/camera_auth.h"

namespace tessaron::cameras {
namespace {

using std::chrono::milliseconds;

/// The values of the headers named `name` (in lower case), in the order they came.
std::vector<std::string> values_named(const std::vector<HeaderLine>& headers, std::string_view name) {
  std::vector<std::string> values;
  for (const auto& [header, value] : headers) {
    if (ascii_lower(header) == name) values.push_back(value);
  }
  return values;
}

// Fails only when no answer came; a 401 or 500 is a response like any other here. `why` is set by
// the client and read only after a failure, to choose the wording.
Result<net::ClientResponse> send_once(net::HttpClient& client, const net::ClientRequest& request) {
  net::SendFailure why{};
  auto response = client.send(request, why);
  if (!response) return failed(describe_camera_http_error(why, response.error().message));
  return response;
}

/// The challenges of a 401 answer that read the same to every program.
std::vector<std::string> challenges_of(const net::ClientResponse& response) {
  auto values = values_named(response.header_lines, "www-authenticate");
  std::erase_if(values, [](const std::string& value) { return !net::is_header_value_text(value); });
  return values;
}

// Takes the answer by value and moves its texts out, so a caller must have read what it needs from
// the answer, such as its challenges, before handing it over.
RtspResponse response_of(net::RtspAnswer answer, bool authenticated) {
  return {.status = answer.status,
          .reason = std::move(answer.reason),
          .headers = std::move(answer.headers),
          .body = std::move(answer.body),
          .authenticated = authenticated};
}

}  // namespace

Result<CameraHttpResponse> carry_camera_http(CameraHttpClients clients, const CameraHttpRequest& request,
                                             std::stop_token stop, CameraHttpLimits limits) {
  const auto method = ascii_upper(request.method);
  if (!net::is_method_token(method)) return failed("unsupported HTTP method \"{}\"", request.method);
  if (const auto origin = net::parse_absolute_url(request.url);
      !origin || (origin->scheme != "http" && origin->scheme != "https"))
    return failed("the address must start with http:// or https://");
  // A limit of nothing would be no limit at all to curl.
  const auto timeout =
      request.timeout_ms ? std::clamp(milliseconds(*request.timeout_ms), milliseconds(1), limits.most_timeout)
                         : limits.default_timeout;
  // Kept as a variable because the retry sends the same request with one header more. Each of the
  // two attempts gets the whole timeout, so together they may take twice as long. The stall
  // timeout is rounded up to whole seconds and then raised by one, so that the real timeout comes
  // first: 2500 ms gives 3 + 1 = 4 s.
  net::ClientRequest attempt{
      .method = method,
      .url = request.url,
      .body = request.body.value_or(""),
      .timeout = timeout,
      .connect_timeout = timeout,
      .stall_timeout = std::chrono::ceil<std::chrono::seconds>(timeout) + std::chrono::seconds(1),
      .max_redirects = 0,
      .max_body_bytes = limits.most_body_bytes,
      .count_past_limit = true,
      .stop = std::move(stop),
      .header_lines = request.headers,
  };
  // Chosen once, so that the retry goes through the same client as the first attempt.
  auto& client = request.insecure_tls ? clients.unverified : clients.verified;

  auto answer = TRY(send_once(client, attempt));
  const auto username = request.username.value_or("");
  if (answer.status == 401 && !username.empty()) {
    if (const auto challenge = net::parse_auth_challenge(challenges_of(answer))) {
      // The digest is computed over the method and the request URI, so both must be exactly what
      // is sent: the upper-case method, not the one the caller wrote.
      attempt.header_lines.emplace_back(
          "Authorization", TRY(net::digest_authorization(*challenge, username, request.password.value_or(""),
                                                         method, net::digest_request_uri(request.url))));
      answer = TRY(send_once(client, attempt));
    }
  }

  // Checked after the retry, so only the answer that would be returned is measured, not a 401 that
  // was answered. A body of exactly the limit passes.
  if (answer.body_length > limits.most_body_bytes)
    return failed("response is {} bytes — too large to read here", answer.body_length);
  // Only the first such header counts, and a value that is not plain header text is dropped as if
  // the camera had sent none.
  const auto types = values_named(answer.header_lines, "content-type");
  return CameraHttpResponse{.status = static_cast<u16>(answer.status),
                            .content_type = !types.empty() && net::is_header_value_text(types.front())
                                                ? std::optional(types.front())
                                                : std::nullopt,
                            .body_base64 = base64(answer.body)};
}

std::string describe_camera_http_error(net::SendFailure why, std::string_view causes) {
  switch (why) {
    case net::SendFailure::TimedOut: return "timed out — the console did not answer";
    case net::SendFailure::Unreachable:
    case net::SendFailure::Handshake: return "could not connect" + explain_tls_connect_error(causes);
    // Shares the last sentence with any value the switch does not name.
    case net::SendFailure::Other: break;
  }
  return fmt::format("request failed: {}", causes);
}

std::string explain_tls_connect_error(std::string_view causes) {
  const auto text = ascii_lower(causes);
  // Comes before the check for a refused connection, so a text that mentions both is explained by
  // the certificate. Each explanation begins with a space and a dash because it is appended to
  // "could not connect"; the empty one leaves that sentence bare.
  if (text.contains("certificate") || text.contains("tls") || text.contains("self-signed"))
    return " — the console's certificate was rejected (it is self-signed; tick \"accept self-signed "
           "certificate\")";
  if (text.contains("refused")) return " — connection refused";
  return "";
}

Result<RtspResponse> probe_rtsp(const RtspRequest& request, std::stop_token stop, RtspProbeLimits limits) {
  const auto target = TRY(net::parse_rtsp_address(request.url));
  const auto method = to_upper(request.method);
  if (method != "OPTIONS" && method != "DESCRIBE")
    return failed("unsupported RTSP method \"{}\"", request.method);
  const auto limit = request.timeout_ms ? std::min(milliseconds(*request.timeout_ms), limits.most_timeout)
                                        : limits.default_timeout;

  // The limit holds for each exchange by itself, and `stop` is copied because the second exchange
  // needs it too.
  auto first = TRY(net::rtsp_exchange(target, method, 1, std::nullopt, limit, stop, limits.exchange));
  const auto username = request.username.value_or("");
  if (first.status != 401 || username.empty()) return response_of(std::move(first), false);
  const auto challenge = net::parse_auth_challenge(values_named(first.headers, "www-authenticate"));
  if (!challenge) return response_of(std::move(first), false);

  const auto authorization =
      TRY(net::digest_authorization(*challenge, username, request.password.value_or(""), method, target.uri));
  auto second = TRY(net::rtsp_exchange(target, method, 2, authorization, limit, stop, limits.exchange));
  // Set only by a 200 to the request that carried credentials. A camera that answers the first
  // request without asking for any is reported as not authenticated, and so is a 404 after the
  // digest.
  const bool accepted = second.status == 200;
  return response_of(std::move(second), accepted);
}

}  // namespace tessaron::cameras
