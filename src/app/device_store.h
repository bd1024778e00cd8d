#pragma once

#include <mutex>

#include "base/files.h"
#include "json/value.h"
#include "platform/secret_store.h"

namespace tessaron::app {

/// This device's own settings, shared by all windows and by native code. They live in pos-storage.json,
/// except the credentials, which go to the secret store by their key. A change is on disk before it is
/// answered.
class DeviceStore {
 public:
  DeviceStore(const fs::path& data_directory, std::unique_ptr<platform::SecretStore> secrets);

  /// Null for a missing key.
  Result<json::Value> get(const std::string& key);
  Result<> set(const std::string& key, json::Value value);
  Result<> remove(const std::string& key);

  /// Removes every setting and every secret.
  Result<> clear();

  /// Reads both stores back, and fails if either still holds something.
  Result<> check_empty();

 private:
  /// Writes `entries`, and only then makes them the current ones.
  Result<> save(json::Object entries);

  const fs::path file_;
  const std::unique_ptr<platform::SecretStore> secrets_;
  std::mutex mutex_;
  json::Object entries_;
};

}  // namespace tessaron::app
