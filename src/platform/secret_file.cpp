/*
 * Keeps all secrets as one encrypted JSON map in a file, under a key derived from a second file.
 * Reading and changing both load and decrypt the whole map afresh, and a change writes the whole
 * map back. The mutex is held from load to save, so that two threads' changes do not overwrite
 * each other; the private methods rely on their caller holding it.
 */
#include <mutex>

#include "base/crypto.h"
#include "base/log.h"
#include "json/json.h"
#include "platform/sealed_box.h"
#include "platform/secret_store.h"

namespace tessaron::platform {
namespace {

using Secrets = json::Map<std::string>;

// A check that itself fails counts as not missing. Otherwise an unreachable file would pass for an
// empty store, and an unreachable key would be replaced by a new one.
bool is_missing(const fs::path& file) {
  std::error_code error;
  return !fs::exists(file, error) && !error;
}

class SecretFile final : public SecretStore {
 public:
  SecretFile(fs::path file, fs::path key_file) : file_(std::move(file)), key_file_(std::move(key_file)) {}

  Result<std::optional<std::string>> get(const std::string& key) override {
    const std::lock_guard lock(mutex_);
    const auto secrets = TRY(load());
    const auto entry = secrets.find(key);
    return entry == secrets.end() ? std::nullopt : std::optional(entry->second);
  }

  Result<> set(const std::string& key, const std::string& secret) override {
    const std::lock_guard lock(mutex_);
    auto secrets = TRY(load());
    secrets[key] = secret;
    return save(secrets);
  }

  Result<> remove(const std::string& key) override {
    const std::lock_guard lock(mutex_);
    auto secrets = TRY(load());
    return secrets.erase(key) == 0 ? Result<>() : save(secrets);
  }

  Result<> clear() override {
    const std::lock_guard lock(mutex_);
    // The set-aside copy goes too, while the key file stays. Removing a file that is not there is
    // no error.
    for (const auto& file : {file_, unreadable_file()}) {
      std::error_code error;
      fs::remove(file, error);
      if (error) return system_failure(error.value());
    }
    return {};
  }

  Result<bool> is_empty() override {
    const std::lock_guard lock(mutex_);
    return TRY(load()).empty();
  }

 private:
  fs::path unreadable_file() const { return file_.string() + ".unreadable"; }

  Result<Secrets> load() const {
    if (is_missing(file_)) return Secrets{};
    const auto text = unseal(TRY(key()), TRY(read_file(file_)));
    if (text) return TRY(json::from_text<Secrets>(*text));

    // As when the data directory comes from another machine. The credentials can be entered again.
    log::error("{} does not open with this user's key and is set aside", file_.string());
    // Left in place, it would be overwritten by the next save.
    TRY(move_into_place(file_, unreadable_file()));
    return Secrets{};
  }

  Result<> save(const Secrets& secrets) const {
    return write_file_atomically(file_, TRY(seal(TRY(key()), json::to_text(secrets))), FileAccess::OwnerOnly);
  }

  Result<std::string> key() const {
    // The key is made on first use. If its file is lost while the secrets remain, the new key does
    // not open them and `load` sets them aside.
    if (is_missing(key_file_)) {
      TRY(make_directories(key_file_.parent_path()));
      TRY(write_file_atomically(key_file_, random_bytes(seal_key_bytes), FileAccess::OwnerOnly));
    }
    return sha256(TRY(read_file(key_file_)));
  }

  const fs::path file_;
  const fs::path key_file_;
  std::mutex mutex_;
};

}  // namespace

std::unique_ptr<SecretStore> encrypted_file_secrets(fs::path file, fs::path key_file) {
  return std::make_unique<SecretFile>(std::move(file), std::move(key_file));
}

}  // namespace tessaron::platform
