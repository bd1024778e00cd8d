#include "update/built_in.h"

#include "base/encoding.h"
#include "update/signature.h"

namespace tessaron::update {

std::string_view built_in_public_key() {
  return TESSARON_UPDATE_PUBLIC_KEY;
}

Result<std::string> public_key_of_file(const fs::path& file) {
  constexpr std::size_t most_key_file_bytes = 4096;
  const auto text = read_file(file);
  if (!text) return failed("the update key {} cannot be read: {}", file.string(), text.error().message);
  // A key file is two short lines; what is longer reads no further than a key file could go.
  auto carried = base64(std::string_view(*text).substr(0, most_key_file_bytes));
  const auto key = parse_public_key(carried);
  if (!key) return failed("the update key {} does not read: {}", file.string(), key.error().message);
  return carried;
}

std::string_view first_updater_endpoint() {
  return TESSARON_UPDATE_ENDPOINT;
}

}  // namespace tessaron::update
