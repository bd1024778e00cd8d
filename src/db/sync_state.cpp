/*
 * Keeps notes as key and value rows in `sync_state`, reached through the caller's connection;
 * `SyncKey::text` gives the stored key that the other functions look up.
 */
#include "db/sync_state.h"

#include <algorithm>

namespace tessaron::db {

std::string SyncKey::text() const {
  // Epoch 3 of `promoted_at_seq` becomes `promoted_at_seq.3`, so each epoch has a row of its own.
  return epoch_ ? fmt::format("{}.{}", name_, *epoch_) : std::string(name_);
}

Result<std::optional<std::string>> read_sync_state(Connection& db, const SyncKey& key) {
  return db.maybe<std::string>("SELECT value FROM sync_state WHERE key = ?1", key.text());
}

Result<> write_sync_state(Connection& db, const SyncKey& key, std::string_view value) {
  return db.run(
      "INSERT INTO sync_state (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = ?2",
      key.text(), value);
}

Result<> erase_sync_state(Connection& db, std::initializer_list<SyncKey> keys) {
  for (const auto& key : keys) TRY(db.run("DELETE FROM sync_state WHERE key = ?1", key.text()));
  return {};
}

// Compares stored text, not `SyncKey` objects, so rows that no key names are found too. An empty
// list erases all notes.
Result<> keep_only_sync_state(Connection& db, std::initializer_list<SyncKey> kept) {
  const auto texts = [&] {
    std::vector<std::string> texts;
    for (const auto& key : kept) texts.push_back(key.text());
    return texts;
  }();
  for (const auto& stored : TRY(db.all<std::string>("SELECT key FROM sync_state"))) {
    if (std::ranges::find(texts, stored) == texts.end())
      TRY(db.run("DELETE FROM sync_state WHERE key = ?1", stored));
  }
  return {};
}

}  // namespace tessaron::db
