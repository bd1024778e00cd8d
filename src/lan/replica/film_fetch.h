#pragma once

#include "base/files.h"
#include "lan/replica/master_client.h"

namespace tessaron::lan {

/// What a kiosk asks of the master at once: half of the largest piece that the master sends.
inline constexpr u64 film_fetch_piece_bytes = 4 * 1024 * 1024;

/// Copies a kiosk film from the master into this device's film folder, piece by piece, from where an earlier
/// try stopped: the partial file is the resume point. True once the film is held, false when the master
/// holds no such film. A partial file that the master says is already whole is finished, kept if it is the
/// named film and dropped if not, so that a fetch cut before its finish does not ask past the end for ever.
Result<bool> fetch_film(MasterClient& master, const fs::path& folder, const std::string& sha);

}  // namespace tessaron::lan
