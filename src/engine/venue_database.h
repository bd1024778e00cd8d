#pragma once

#include "db/connection.h"

/// A database file as the copy of a venue, on a master or a replica.
namespace tessaron::engine {

/// Opens the file with its schema and its catalog index up to date.
Result<db::Connection> open_venue_database(const std::filesystem::path& file);

/// This device's own notes, in `sync_state`.
Result<std::optional<std::string>> read_sync_state(db::Connection& db, std::string_view key);
Result<> write_sync_state(db::Connection& db, std::string_view key, std::string_view value);

/// The epoch that a master on this file appends in; 0 until a promotion or a clearing has stored one.
Result<i64> read_venue_epoch(db::Connection& db);

}  // namespace tessaron::engine
