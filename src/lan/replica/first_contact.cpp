#include "lan/replica/first_contact.h"

#include "base/text.h"
#include "json/json.h"
#include "lan/replica/exchange.h"

namespace tessaron::lan {
namespace {

using namespace std::chrono_literals;

constexpr auto identity_timeout = 5s;
constexpr auto pairing_timeout = 10s;
constexpr std::size_t max_answer_bytes = 1 << 20;

/// What a device reads of whoever answers `GET /v1/identity` at an address that it was given, before it
/// knows that a master is there: a value that does not read counts as none. `MasterIdentity` is what a master
/// answers.
struct ProbedIdentity {
  RECORD(ProbedIdentity, lenient);
  FIELD(std::optional<std::string>, master_device_id);
  FIELD(std::optional<std::string>, cert_sha256);
};

Result<net::ClientResponse> send_to_stranger(net::ClientRequest request, std::stop_token stop) {
  request.stop = std::move(stop);
  request.max_body_bytes = max_answer_bytes;
  net::HttpClient client(net::Trust::any_certificate());
  return exchange(client, request);
}

/// Someone in the middle could otherwise pass on the real master's fingerprint, and have it compared.
Result<> require_presented(std::string_view declared, const net::ClientResponse& response) {
  const auto& presented = response.certificate_fingerprint;
  if (presented.empty() || presented == ascii_lower(declared)) return {};
  return failed("the certificate does not match the fingerprint that the master declared");
}

}  // namespace

std::string secure_master_address(std::string_view typed) {
  auto address = trim(typed);
  for (const std::string_view scheme : {"http://", "https://"}) {
    while (address.starts_with(scheme)) address.erase(0, scheme.size());
  }
  return "https://" + without_trailing_slashes(address);
}

std::string without_trailing_slashes(std::string_view address) {
  while (address.ends_with('/')) address.remove_suffix(1);
  return std::string(address);
}

Result<ProbedMaster> fetch_master_identity(const std::string& address, std::stop_token stop) {
  const auto request = get_request(address + "/v1/identity", identity_timeout);
  const auto response = TRY(unless_error_status(send_to_stranger(request, stop)));
  const auto answer = json::from_value<ProbedIdentity>(TRY(json_body(response))).value_or(ProbedIdentity{});
  const ProbedMaster master{.master_device_id = answer.master_device_id.value_or(""),
                            .cert_sha256 = answer.cert_sha256};
  if (master.cert_sha256) TRY(require_presented(*master.cert_sha256, response));
  return master;
}

Result<PairResponse> pair_with_master(const std::string& address, const PairRequest& pairing,
                                      std::stop_token stop) {
  const auto request = post_request(address + "/v1/pair", json::to_text(pairing), pairing_timeout);
  const auto response = TRY(send_to_stranger(request, stop));
  if (!response.ok()) return refusal_in(response.status, json_body(response).value_or(nullptr));

  const auto paired = TRY(json::from_text<PairResponse>(response.body));
  TRY(require_presented(paired.cert_sha256.value_or(""), response));
  return paired;
}

}  // namespace tessaron::lan
