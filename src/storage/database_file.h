#pragma once

#include "base/clock.h"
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

/// Puts `replacement` in the place of a damaged `file`, which is neither opened nor written: it moves to
/// `aside`, whose name has to be free, with its journals. However early the process ends, `file` is then
/// wholly the damaged database or wholly the new, and the damaged one lies whole under one of the two names.
Result<> replace_damaged_database(const fs::path& file, const fs::path& replacement, const fs::path& aside);

/// Where a damaged `file` is set aside when it is replaced: "tessaron.db.damaged-20250307-210409Z", beside
/// it, under the first name that no file and none of its journals hold.
fs::path damaged_file_aside(const fs::path& file, Instant now);

/// Fails unless SQLite finds the file sound and it has an event log.
Result<> check_integrity(db::Connection& db);

/// Gives the free pages back to the file system.
Result<> vacuum_database(db::Connection& db);

Result<bool> has_table(db::Connection& db, std::string_view name);

}  // namespace tessaron::storage
