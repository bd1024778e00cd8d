#pragma once

#include "db/connection.h"

/// This device's own notes, in `sync_state`.
namespace tessaron::db {

Result<std::optional<std::string>> read_sync_state(Connection& db, std::string_view key);
Result<> write_sync_state(Connection& db, std::string_view key, std::string_view value);

}  // namespace tessaron::db
