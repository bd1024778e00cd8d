/*
 * Builds requests, sends them and sorts the answers in separate steps, so that each caller picks
 * how strict to be. With `exchange` alone a 404 comes back as a response to read; passed through
 * `unless_error_status` it becomes a failure that keeps the status and drops the body.
 */
#include "lan/replica/exchange.h"

#include "json/json.h"
#include "model/envelope.h"

namespace tessaron::lan {

net::ClientRequest get_request(std::string url, net::Duration timeout) {
  return {.url = std::move(url), .timeout = timeout, .connect_timeout = master_connect_timeout};
}

net::ClientRequest post_request(std::string url, std::string json_body, net::Duration timeout) {
  auto request = get_request(std::move(url), timeout);
  request.method = "POST";
  // A post with nothing to say, such as the one from `leave_master`, names no content type.
  if (!json_body.empty()) request.headers["content-type"] = "application/json";
  request.body = std::move(json_body);
  return request;
}

Result<net::ClientResponse> exchange(net::HttpClient& client, const net::ClientRequest& request) {
  auto response = client.send(request);
  if (!response) return failed("http: {}", response.error().message);
  return response;
}

Result<net::ClientResponse> unless_error_status(Result<net::ClientResponse> response) {
  // A failure to get a response passes through unchanged, as it has no status to look at.
  if (response && response->status >= 400) return failed("http: status {}", response->status);
  return response;
}

Result<json::Value> json_body(const net::ClientResponse& response) {
  auto body = json::parse(response.body);
  if (!body) return failed("http: error decoding response body: {}", body.error().message);
  return *std::move(body);
}

Failure refusal_in(int status, const json::Value& body) {
  const auto rejection = json::from_value<Rejection>(body["error"]);
  return rejection ? rejected(*rejection) : unexpected_response(status, body);
}

Failure unexpected_response(int status, const json::Value& body) {
  return failed("unexpected response ({}): {}", status, body.dump());
}

}  // namespace tessaron::lan
