// Joining the venue and leaving it.

#include <thread>

#include "engine/admin/devices.h"
#include "lan/master/route.h"

namespace tessaron::lan {
namespace {

// Time a caller waits for its answer after a pairing code is refused as unauthenticated.
constexpr std::chrono::seconds pause_after_wrong_code{1};

bool is_refusal(const Error& error, RejectionCode code) {
  return error.is_rejection() && error.code == code;
}

// Only a rejection reaches the caller with its own code and message. Any other error is logged and
// answered as a plain 500. A NotFound rejection, for example, becomes 422, and Unauthenticated
// becomes 401.
net::Response failure_response(std::string_view operation, const Error& error) {
  if (!error.is_rejection()) return internal_error_response(operation, error);
  const int status = error.code == RejectionCode::Unauthenticated ? 401 : 422;
  return error_response(status, json::wire_name(error.code), error.message);
}

Answered<> get_identity(const Exchange& exchange) {
  const MasterIdentity identity{.cert_sha256 = std::string(exchange.fingerprint),
                                .master_device_id = exchange.hub.engine.master_device_id()};
  return json_response(200, json::to_value(identity));
}

Answered<> post_pair(const Exchange& exchange) {
  const auto request = TRY(json_body<PairRequest>(exchange.request));
  auto paired = exchange.hub.pairing.redeem_pairing_code(request);
  if (!paired) {
    if (is_refusal(paired.error(), RejectionCode::Unauthenticated)) {
      // This holds the thread that runs the handler, before the 401 is built. Other failures are
      // answered without the wait.
      std::this_thread::sleep_for(pause_after_wrong_code);
    }
    return failure_response("pair", paired.error());
  }
  // The assistant door has no certificate to pin.
  if (!exchange.fingerprint.empty()) paired->cert_sha256 = exchange.fingerprint;
  return net::Response::json(200, json::to_text(*paired));
}

Answered<> post_pair_on_door(const Exchange& exchange) {
  // Checked before the body is read, so a refused browser page neither redeems a code nor causes
  // the pause.
  TRY(refuse_browser_origin(exchange.request));
  return post_pair(exchange);
}

Answered<> post_devices_leave(const Exchange& exchange) {
  // The id comes from the caller's token and not from the request, so a device can remove no
  // record but its own.
  const auto left = engine::revoke_device_record(exchange.hub.engine, exchange.caller.device_id);
  // A device that is already gone has what it asked for.
  if (left || is_refusal(left.error(), RejectionCode::NotFound)) return net::Response{};
  return failure_response("device leave", left.error());
}

}  // namespace

// Identity and pairing admit anyone, because a device has no token before it has paired. Leaving
// takes the default, Devices, so it needs a valid token and turns an assistant away.
Routes pairing_routes() {
  return {
      {"GET", "/v1/identity", get_identity, Admits::Anyone},
      {"POST", "/v1/pair", post_pair, Admits::Anyone},
      {"POST", "/v1/devices/leave", post_devices_leave},
  };
}

// Takes the place of the LAN's pairing route on the door, adding the check for a browser origin.
Routes door_pairing_routes() {
  return {{"POST", "/v1/pair", post_pair_on_door, Admits::Anyone}};
}

}  // namespace tessaron::lan
