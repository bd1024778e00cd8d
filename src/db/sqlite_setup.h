#pragma once

/// How this process has SQLite work. SQLite takes its settings only before it starts, and it starts at the
/// first call that opens a file or registers a file layer, whoever makes it.
namespace tessaron::db {

/// Settles SQLite's settings for the process, once; every call after the first does nothing. Whatever in
/// `db` calls SQLite itself, outside `Connection`, calls this first.
void set_up_sqlite();

}  // namespace tessaron::db
