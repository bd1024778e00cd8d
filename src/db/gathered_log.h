#pragma once

namespace tessaron::db {

/// The name of a file layer over SQLite's own, registered on the first call, that gathers the pages which a
/// connection appends to its write-ahead log and writes them in one call, where SQLite writes each page's
/// header and its page apart: one write for a commit of a dozen pages in place of two dozen.
///
/// Nothing else changes, whatever the connection's `synchronous`. What is gathered is written when the page
/// of a commit's last frame comes, and in any case before the log is synced, read, measured, cut or closed,
/// and before the log's index is told of new frames or its locks change (the barrier and the locks of the
/// database's shared memory). So a commit is in the file before its sync, as durable as it was; a connection
/// that commits without a sync, such as a build's, has its frames in the file before any other connection can
/// learn of them; and a process killed before its commit's sync loses only what SQLite would not have
/// acknowledged. Only the log is gathered; the database, its journals and the log's index are SQLite's own.
const char* gathered_log_vfs();

}  // namespace tessaron::db
