#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

/// Bytes as text. Strings hold the raw bytes.
namespace tessaron {

/// In lower case.
std::string hex(std::string_view bytes);
std::optional<std::string> from_hex(std::string_view text);

/// The standard alphabet, padded.
std::string base64(std::string_view bytes);

/// Takes only what `base64` would have written: no white space, no missing padding, no stray bits.
Result<std::string> from_base64(std::string_view text);

inline std::string_view as_text(const Bytes& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

inline Bytes to_bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

}  // namespace tessaron
