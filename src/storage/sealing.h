#pragma once

#include "storage/stream.h"

/// Encryption in the age format, so that `age --decrypt` opens a backup on any machine. Each stream costs a
/// deliberately slow key derivation: hold no lock.
namespace tessaron::storage {

/// Passes the stream on to `next` sealed; as it is when the passphrase is empty.
Result<std::unique_ptr<Sink>> sealing(std::string_view passphrase, Sink& next);

/// The reverse. A stream that is not in the age format was never sealed, and passes with any passphrase.
std::unique_ptr<Sink> unsealing(std::string_view passphrase, Sink& next);

}  // namespace tessaron::storage
