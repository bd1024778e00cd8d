#pragma once

#include <string>

namespace tessaron {

/// A version 7 UUID that sorts after every id this process made before. Rows of one command share a time,
/// so their ids are what keeps them in order. Not for secrets: see `random_bytes`.
std::string new_id();

}  // namespace tessaron
