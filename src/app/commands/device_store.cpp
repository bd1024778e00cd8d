/*
 * Reads, stores and removes this device's settings and credentials by key, through the store that
 * the application owns. The functions take no runtime lease and ask for no role.
 */
#include "app/application.h"
#include "app/command.h"

namespace tessaron::app {
namespace {

Result<json::Value> store_get(Call& call, const std::string& key) {
  return call.application().store().get(key);
}
SHELL_SERVICE(store_get, "key", "A setting or a credential of this device; null for a missing key.");

// The value is taken by value and moved on, so a large JSON document need not be copied again.
Result<> store_set(Call& call, const std::string& key, json::Value value) {
  return call.application().store().set(key, std::move(value));
}
SHELL_SERVICE(
    store_set, "key, value",
    "Stores and saves. `backup_passphrase`, `intake_device` and every key that holds `_credential` go to "
    "the secret store.");

Result<> store_remove(Call& call, const std::string& key) {
  return call.application().store().remove(key);
}
SHELL_SERVICE(store_remove, "key", "Removes a setting or a credential, if it is there.");

}  // namespace
}  // namespace tessaron::app
