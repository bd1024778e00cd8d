#pragma once

#include <memory>

#include "base/files.h"

namespace tessaron::platform {

/// Credentials, protected at rest. Any thread may use it; a call may wait for the user to unlock a keyring.
class SecretStore {
 public:
  virtual ~SecretStore() = default;

  virtual Result<std::optional<std::string>> get(const std::string& key) = 0;
  virtual Result<> set(const std::string& key, const std::string& secret) = 0;
  virtual Result<> remove(const std::string& key) = 0;
  virtual Result<> clear() = 0;
  virtual Result<bool> is_empty() = 0;
};

/// Secrets in `file`, encrypted with a random key that is kept in `key_file`. Only their owner can read
/// either; keep them apart, so that a copy of one folder gives nothing away.
std::unique_ptr<SecretStore> encrypted_file_secrets(fs::path file, fs::path key_file);

/// Secrets in the desktop's keyring, or in `fallback` where none runs. `owner` tells those of one
/// installation from another's.
std::unique_ptr<SecretStore> keyring_secrets(std::string owner, std::unique_ptr<SecretStore> fallback);

}  // namespace tessaron::platform
