#pragma once

#include <string>
#include <string_view>

#include "base/types.h"

/// PINs are stored as "pbkdf2$iterations$salt$digest". What is hashed is the PIN's proof, its SHA-256 in hex,
/// which the front end computes so that the PIN itself never travels.
namespace tessaron::config {

inline constexpr u32 pin_hash_iterations = 100'000;

/// A new text to store, with a fresh salt. Slow on purpose.
std::string hash_pin(std::string_view proof, u32 iterations = pin_hash_iterations);

/// False for the bare proofs that early builds stored.
bool is_salted_pin_hash(std::string_view stored);

/// Takes both forms. A text of any other shape opens nothing.
bool verify_pin_hash(std::string_view stored, std::string_view proof);

/// Whether a text has the form of the kiosks' maintenance code: 6 to 8 digits.
bool is_maintenance_code(std::string_view code);

/// Unlike a PIN, the maintenance code arrives as it was typed.
std::string hash_kiosk_code(std::string_view code);

/// Only a code of the right form against a salted, stretched hash: a bare digest stored by hand opens
/// nothing, and a malformed code is refused before anything is hashed. The digests compare in constant time.
bool verify_kiosk_maintenance_code(std::string_view stored, std::string_view code);

}  // namespace tessaron::config
