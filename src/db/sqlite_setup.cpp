#include "db/sqlite_setup.h"

#include <sqlite3.h>

#include "base/log.h"

namespace tessaron::db {
namespace {

/// A savepoint keeps each page that it changes as the page was, to go back to; SQLite writes them to a
/// temporary file once they pass 64 KiB. The engine runs each command in a savepoint of its group's
/// transaction, and a command changes more than that, so every command of every group wrote its pages out
/// again. Up to this they stay in memory, and are dropped as the command's savepoint is released; a larger
/// change still goes to a file. It is the journal of a rollback within a transaction alone: what commits,
/// and when it is synced, are as they were. The memory is kept in pieces of this size, each written to the
/// file in one call when it spills, and SQLite's own file writes no more than 128 KiB less a byte in one
/// call (a longer write fails as a full disk): so this stays below that, in whole pages.
constexpr int savepoint_journal_bytes = (128 - 4) << 10;

}  // namespace

void set_up_sqlite() {
  static const bool configured = [] {
    const int status = sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, savepoint_journal_bytes);
    // Something outside `db` started SQLite first: its default holds, which is only slower.
    if (status != SQLITE_OK)
      log::warn("sqlite: savepoints keep their default journal: {}", sqlite3_errstr(status));
    // By default SQLite tallies every allocation of the process under one lock, which all its connections
    // then take turns at: the writer, the readers and the checkpointer, or replicas that apply the same event
    // at once. Nothing reads the tally.
    (void)sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    // Each cache of pages, a temporary table's among them, would take twenty pages' memory at once when it
    // first takes one. A statement of a tally or a report makes a dozen temporary tables, each with a few
    // pages: that memory, taken and given back to the system at every run, cost it a millisecond in faults.
    // Each page is now taken as it is needed.
    (void)sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
    return true;
  }();
  (void)configured;
}

}  // namespace tessaron::db
