#include <libsecret/secret.h>

#include <mutex>

#include "base/log.h"
#include "platform/glib.h"
#include "platform/secret_store.h"

namespace tessaron::platform {
namespace {

const SecretSchema schema = {
    .name = "com.tessaron.pos.Secret",
    .flags = SECRET_SCHEMA_NONE,
    .attributes = {{"owner", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"key", SECRET_SCHEMA_ATTRIBUTE_STRING}},
};

/// A service without a default collection would ask the user to make one, in the middle of a sale.
bool find_keyring() {
  GErrorSlot error;
  const GObjectPtr<SecretService> service(
      secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, error.out()));
  const GObjectPtr<SecretCollection> collection(
      service ? secret_collection_for_alias_sync(service.get(), SECRET_COLLECTION_DEFAULT,
                                                 SECRET_COLLECTION_NONE, nullptr, error.out())
              : nullptr);
  if (!collection) log::info("no keyring runs, so secrets go to an encrypted file. {}", error.message());
  return collection != nullptr;
}

Result<> outcome_of(const GErrorSlot& error) {
  if (error) return failed("the keyring refused: {}", error.message());
  return {};
}

/// A keyring may run at one start and not at the next. Storing in it removes the fallback's copy, so whatever
/// the fallback holds is the newer.
class Keyring final : public SecretStore {
 public:
  Keyring(std::string owner, std::unique_ptr<SecretStore> fallback)
      : owner_(std::move(owner)), fallback_(std::move(fallback)) {}

  Result<std::optional<std::string>> get(const std::string& key) override {
    auto secret = TRY(fallback_->get(key));
    if (secret || !runs()) return secret;

    GErrorSlot error;
    if (auto* found = secret_password_lookup_sync(&schema, nullptr, error.out(), "owner", owner_.c_str(),
                                                  "key", key.c_str(), nullptr)) {
      secret = found;
      secret_password_free(found);
    }
    TRY(outcome_of(error));
    return secret;
  }

  Result<> set(const std::string& key, const std::string& secret) override {
    if (!runs()) return fallback_->set(key, secret);

    GErrorSlot error;
    const auto label = "Tessaron POS: " + key;
    const bool stored =
        secret_password_store_sync(&schema, SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(), nullptr,
                                   error.out(), "owner", owner_.c_str(), "key", key.c_str(), nullptr);
    TRY(outcome_of(error));
    if (!stored) return failed("the keyring stayed locked");
    return fallback_->remove(key);
  }

  Result<> remove(const std::string& key) override {
    GErrorSlot error;
    if (runs()) {
      secret_password_clear_sync(&schema, nullptr, error.out(), "owner", owner_.c_str(), "key", key.c_str(),
                                 nullptr);
    }
    TRY(outcome_of(error));
    return fallback_->remove(key);
  }

  Result<> clear() override {
    GErrorSlot error;
    if (runs()) secret_password_clear_sync(&schema, nullptr, error.out(), "owner", owner_.c_str(), nullptr);
    TRY(outcome_of(error));
    return fallback_->clear();
  }

  /// A search finds the items of a locked keyring too, which clearing passes over in silence.
  Result<bool> is_empty() override {
    GErrorSlot error;
    GList* items = runs() ? secret_password_search_sync(&schema, SECRET_SEARCH_NONE, nullptr, error.out(),
                                                        "owner", owner_.c_str(), nullptr)
                          : nullptr;
    const bool holds_some = items != nullptr;
    g_list_free_full(items, g_object_unref);
    TRY(outcome_of(error));
    return !holds_some && TRY(fallback_->is_empty());
  }

 private:
  /// Asked on first use, so that starting never waits for the session bus.
  bool runs() {
    std::call_once(asked_, [this] { runs_ = find_keyring(); });
    return runs_;
  }

  const std::string owner_;
  const std::unique_ptr<SecretStore> fallback_;
  std::once_flag asked_;
  bool runs_ = false;
};

}  // namespace

std::unique_ptr<SecretStore> keyring_secrets(std::string owner, std::unique_ptr<SecretStore> fallback) {
  return std::make_unique<Keyring>(std::move(owner), std::move(fallback));
}

}  // namespace tessaron::platform
