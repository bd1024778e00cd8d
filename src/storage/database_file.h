#pragma once

#include "base/files.h"
#include "db/connection.h"

/// A database as a file.
namespace tessaron::storage {

/// Writes a compacted copy of one committed state, through a connection of its own: the database's writer
/// goes on undisturbed. Whatever lay at `target` is replaced. The copy is durable only once it is synced.
Result<> copy_database(const fs::path& file, const fs::path& target);

/// Removes the file with its journals, as far as it can.
void discard_database(const fs::path& file);

/// Puts `replacement` in the place of `file` in one step. Both have to be closed. However early the process
/// ends, `file` is then wholly the old database or wholly the new.
Result<> replace_database(const fs::path& file, const fs::path& replacement);

/// Fails unless SQLite finds the file sound and it has an event log.
Result<> check_integrity(db::Connection& db);

/// Gives the free pages back to the file system.
Result<> vacuum_database(db::Connection& db);

Result<bool> has_table(db::Connection& db, std::string_view name);

}  // namespace tessaron::storage
