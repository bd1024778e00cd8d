#pragma once

#include <string>
#include <string_view>

namespace tessaron {

/// A version 7 UUID that sorts after every id this process made before. Rows of one command share a time,
/// so their ids are what keeps them in order. Not for secrets: see `random_bytes`.
std::string new_id();

/// 32 hex digits, or the hyphenated form: bare, in braces or behind "urn:uuid:".
bool is_uuid(std::string_view text);

}  // namespace tessaron
