#pragma once

#include "db/connection.h"
#include "db/sync_state.h"

/// A database file as the copy of a venue, on a master or a replica.
namespace tessaron::engine {

/// Opens the file with its schema and its catalog index up to date.
Result<db::Connection> open_venue_database(const std::filesystem::path& file);

/// The epoch that a master on this file appends in; 0 until a promotion or a clearing has stored one.
Result<i64> read_venue_epoch(db::Connection& db);

}  // namespace tessaron::engine
