/*
 * Keeps a device's settings in two places: keys that `is_secret` picks out go to the secret store,
 * the rest to one JSON file mirrored in memory. Ordinary reads are answered from the mirror under
 * the mutex. A change edits a copy of the map and hands it to `save`, so a failed write leaves the
 * mirror as it was, while `check_empty` goes past the mirror and reads the file again.
 */
#include "app/device_store.h"

#include "base/log.h"
#include "base/text.h"
#include "json/json.h"

namespace tessaron::app {
namespace {

// Reading, writing and removing all ask this, so a key is looked for where it was put. The last
// test matches anywhere in the key: `mail_credential_2` counts as well.
bool is_secret(std::string_view key) {
  return key == "backup_passphrase" || key == "intake_device" || key.contains("_credential");
}

Result<json::Object> read_entries(const fs::path& file) {
  return TRY(json::from_text<json::Object>(TRY(read_file(file))));
}

/// A damaged file must not keep the till from starting: it is set aside, and the defaults apply.
json::Object load_entries(const fs::path& file) {
  const auto text = read_file(file);
  if (!text) return {};
  auto entries = json::from_text<json::Object>(*text);
  if (entries) return *std::move(entries);

  log::error("{} does not parse and is set aside: {}", file.string(), entries.error().message);
  std::error_code ignored;
  fs::rename(file, file.string() + ".damaged", ignored);
  return {};
}

}  // namespace

// Members are initialised in the order of their declaration, so `file_` has to stay declared
// before `entries_`, which is loaded from it.
DeviceStore::DeviceStore(const fs::path& data_directory, std::unique_ptr<platform::SecretStore> secrets)
    : file_(data_directory / "pos-storage.json"),
      secrets_(std::move(secrets)),
      entries_(load_entries(file_)) {}

Result<json::Value> DeviceStore::get(const std::string& key) {
  // Secrets are kept as JSON text, so a missing one reads as null, just like a missing ordinary
  // key.
  if (is_secret(key)) return TRY(json::parse(TRY(secrets_->get(key)).value_or("null")));

  const std::lock_guard lock(mutex_);
  const auto entry = entries_.find(key);
  return entry == entries_.end() ? json::Value() : entry->second;
}

Result<> DeviceStore::set(const std::string& key, json::Value value) {
  if (is_secret(key)) return secrets_->set(key, value.dump());

  const std::lock_guard lock(mutex_);
  auto entries = entries_;
  entries[key] = std::move(value);
  // Setting a value that is already there costs no write.
  return entries == entries_ ? Result<>() : save(std::move(entries));
}

Result<> DeviceStore::remove(const std::string& key) {
  if (is_secret(key)) return secrets_->remove(key);

  const std::lock_guard lock(mutex_);
  auto entries = entries_;
  return entries.erase(key) == 0 ? Result<>() : save(std::move(entries));
}

Result<> DeviceStore::clear() {
  TRY(secrets_->clear());
  const std::lock_guard lock(mutex_);
  return save({});
}

Result<> DeviceStore::check_empty() {
  const auto stored = read_entries(file_);
  if (!stored) return failed("could not read the store back to check it: {}", stored.error().message);
  std::vector<std::string> keys;
  for (const auto& [key, value] : *stored) keys.push_back(key);
  if (!keys.empty()) return failed("pos-storage.json still holds: {}", join(keys, ", "));
  if (!TRY(secrets_->is_empty())) return failed("the secret store still holds credentials");
  return {};
}

Result<> DeviceStore::save(json::Object entries) {
  TRY(write_file_atomically(file_, json::to_text(entries, json::Layout::Indented), FileAccess::OwnerOnly));
  entries_ = std::move(entries);
  return {};
}

}  // namespace tessaron::app
