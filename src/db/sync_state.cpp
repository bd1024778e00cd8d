#include "db/sync_state.h"

namespace tessaron::db {

Result<std::optional<std::string>> read_sync_state(Connection& db, std::string_view key) {
  return db.maybe<std::string>("SELECT value FROM sync_state WHERE key = ?1", key);
}

Result<> write_sync_state(Connection& db, std::string_view key, std::string_view value) {
  return db.run(
      "INSERT INTO sync_state (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = ?2", key,
      value);
}

}  // namespace tessaron::db
