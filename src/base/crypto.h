#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/types.h"

/// Hashes and randomness. Strings hold raw bytes unless a name says "hex".
namespace tessaron {

std::string sha256(std::string_view data);
std::string sha256_hex(std::string_view data);

/// MD5 in lower-case hex, for the protocols that still ask for it (HTTP Digest). Never for anything we keep.
std::string md5_hex(std::string_view data);

enum class Hash { Sha256, Blake2b512 };

/// A hash over data that arrives in pieces, such as a file read block by block.
class Digest {
 public:
  explicit Digest(Hash hash);
  ~Digest();
  Digest(const Digest&) = delete;
  Digest& operator=(const Digest&) = delete;

  void update(std::string_view data);
  /// Ends the hash, and answers its bytes.
  std::string finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

std::string hmac_sha256(std::string_view key, std::string_view data);

/// From the system's secure generator.
std::string random_bytes(std::size_t count);

/// Uniform in [0, bound), from the system's secure generator.
u32 random_below(u32 bound);

/// Compares in a time that does not tell where two secrets differ.
bool secrets_equal(std::string_view a, std::string_view b);

}  // namespace tessaron
