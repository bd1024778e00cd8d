#pragma once

#include "app/call.h"
#include "model/device_profile.h"

/// Steps that the commands which change a device's role have in common.
namespace tessaron::app {

/// Fails with "could not save profile: …".
Result<> save_profile(Call& call, const DeviceProfile& profile);

/// Puts what was being done in front of a failure's text: "could not start master: …".
template <class T>
Result<T> explained(std::string_view doing, Result<T> outcome) {
  if (outcome) return outcome;
  return failed("{}: {}", doing, outcome.error().describe());
}

/// A master's refusal passes through; any other cause is logged and answered as "master unreachable".
Failure failure_from_master_call(const Error& error);

/// Redeems a pairing code at that address, and answers the profile of the device that this one now is there.
Result<DeviceProfile> pair_as(Call& call, DeviceRole role, std::string_view master_url,
                              const std::string& code, const std::string& device_name);

/// Someone who may manage devices has typed their PIN. `doing` names the act for the refusal: "promotion".
Result<> require_device_manager(Call& call, std::string_view staff_id, std::string_view pin_proof,
                                std::string_view doing);

}  // namespace tessaron::app
