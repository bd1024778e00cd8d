/*
 * Shared steps for changing a device's role: checking a manager's PIN, pairing with a master and
 * saving the resulting profile. Each reports failure as a result that the calling command can
 * return directly. Pairing only answers a profile; it is stored when the caller saves it.
 */
#include "app/role_change.h"

#include "app/application.h"
#include "app/device_profile.h"
#include "base/log.h"
#include "base/text.h"
#include "base/version.h"
#include "config/pins.h"
#include "lan/replica/first_contact.h"
#include "platform/host.h"

namespace tessaron::app {

Result<> save_profile(Call& call, const DeviceProfile& profile) {
  return explained("could not save profile", save_device_profile(call.data_directory(), profile));
}

// A rejection is the master's own answer, so its text is kept. Other errors are reduced to one
// short phrase, and their detail goes to the log alone.
Failure failure_from_master_call(const Error& error) {
  if (error.is_rejection()) return Failure(error);
  log::error("LAN client failure: {}", error.describe());
  return failed("master unreachable");
}

Result<DeviceProfile> pair_as(Call& call, DeviceRole role, std::string_view master_url,
                              const std::string& code, const std::string& device_name) {
  const auto address = lan::without_trailing_slashes(master_url);
  // The token that the master answers, and the certificate that every later connection is pinned to, are only
  // worth what the channel that brought them. No master speaks anything but TLS.
  if (!ascii_lower(address).starts_with("https://")) return failed("a master is reached over https only");
  const PairRequest request{.code = code,
                            .device_name = device_name,
                            .role = std::string(json::wire_name(role)),
                            .app_version = std::string(app_version()),
                            .platform = platform::host_platform_name};
  // The application's stop token goes along, so that closing the application can end a pairing
  // under way.
  const auto paired = lan::pair_with_master(address, request, call.application().stop_token());
  if (!paired) return failure_from_master_call(paired.error());
  // Combines what the caller chose with the id, token and certificate hash that pairing brought; a
  // replica needs that id and token, and the address, to start.
  return DeviceProfile{.role = std::string(json::wire_name(role)),
                       .master_url = address,
                       .device_id = paired->device_id,
                       .device_name = device_name,
                       .device_token = paired->device_token,
                       .master_cert_sha256 = paired->cert_sha256,
                       .db_file = replica_database_file};
}

Result<> require_device_manager(Call& call, std::string_view staff_id, std::string_view pin_proof,
                                std::string_view doing) {
  // A failed read returns its own error here. Only a check that ran and said no becomes a request
  // for approval, so a database fault is not mistaken for a wrong PIN.
  const bool proven = TRY(call.read([&](db::Connection& db) {
    return config::verify_pin_with_permission(db, staff_id, pin_proof, Permission::DevicesWrite);
  }));
  if (proven) return {};
  return approval_required("{} needs someone who may manage devices, and their PIN", doing);
}

}  // namespace tessaron::app
