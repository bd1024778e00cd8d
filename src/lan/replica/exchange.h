#pragma once

#include "json/value.h"
#include "net/http_client.h"

/// What every request to a master shares. A refusal by the master is an error of the kind `Rejected`; any
/// other error means that the master could not be reached or understood.
namespace tessaron::lan {

/// A device on the same network answers well within this, and a till must not wait on one that is gone.
inline constexpr std::chrono::seconds master_connect_timeout{2};

net::ClientRequest get_request(std::string url, net::Duration timeout);
net::ClientRequest post_request(std::string url, std::string json_body, net::Duration timeout);

/// Any status is an answer.
Result<net::ClientResponse> exchange(net::HttpClient& client, const net::ClientRequest& request);

/// Fails for a status of 400 and above.
Result<net::ClientResponse> unless_error_status(Result<net::ClientResponse> response);

Result<json::Value> json_body(const net::ClientResponse& response);

/// The rejection that an error body holds, or else `unexpected_response`.
Failure refusal_in(int status, const json::Value& body);
Failure unexpected_response(int status, const json::Value& body);

}  // namespace tessaron::lan
