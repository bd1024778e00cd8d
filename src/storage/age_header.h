#pragma once

#include "base/cipher.h"

/// What stands before the payload of an age file (version 1) that is sealed with a passphrase: a random file
/// key wrapped under scrypt, a MAC, and the nonce from which the payload's key follows.
namespace tessaron::storage::age {

inline constexpr std::string_view version_line = "age-encryption.org/v1";

struct Header {
  std::string bytes;
  Cipher payload_cipher;
};

Result<Header> make_header(std::string_view passphrase);

/// Opens the header that `file` begins with; none while `file` is too short to hold it.
Result<std::optional<Header>> open_header(std::string_view file, std::string_view passphrase);

}  // namespace tessaron::storage::age
