#pragma once

#include <stop_token>

#include "model/pairing.h"
#include "model/replica.h"

/// Talking to a master before there is a token or a pinned certificate. Any certificate is accepted, but the
/// fingerprint that the master declares has to be that of the one it presented.
namespace tessaron::lan {

/// "https://host:port", however the scheme, blanks and slashes around them were typed.
std::string secure_master_address(std::string_view typed);

std::string without_trailing_slashes(std::string_view address);

Result<ProbedMaster> fetch_master_identity(const std::string& address, std::stop_token stop);

/// Redeems a pairing code.
Result<PairResponse> pair_with_master(const std::string& address, const PairRequest& pairing,
                                      std::stop_token stop);

}  // namespace tessaron::lan
